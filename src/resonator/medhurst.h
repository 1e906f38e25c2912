#pragma once
// Medhurst's self-capacitance of a single-layer solenoid standing with one end
// grounded: a factor in picofarads per centimetre of diameter, tabulated
// against the coil's height over its diameter.

#include <array>

namespace tavro::resonator {

struct MedhurstRow {
    float heightOverDiameter;
    float factor;  // picofarads per centimetre of diameter
};

// Ratios in descending order. Row 9 (1.33) lies above row 10 (1.32): that is
// how the program has always carried it.
// clang-format off
constexpr std::array<MedhurstRow, 33> MedhurstTable = {{
    // H/D    factor
    {50.0f, 5.8f},
    {40.0f, 4.6f},
    {30.0f, 3.4f},
    {25.0f, 2.9f},
    {20.0f, 2.36f},
    {15.0f, 1.86f},
    {10.0f, 1.32f},
    {9.0f, 1.33f},
    {8.0f, 1.12f},
    {7.0f, 1.01f},
    {6.0f, 0.92f},
    {5.0f, 0.81f},
    {4.5f, 0.77f},
    {4.0f, 0.72f},
    {3.5f, 0.67f},
    {3.0f, 0.61f},
    {2.5f, 0.56f},
    {2.0f, 0.5f},
    {1.5f, 0.47f},
    {1.0f, 0.46f},
    {0.9f, 0.46f},
    {0.8f, 0.46f},
    {0.7f, 0.47f},
    {0.6f, 0.48f},
    {0.5f, 0.5f},
    {0.45f, 0.52f},
    {0.4f, 0.54f},
    {0.35f, 0.57f},
    {0.3f, 0.6f},
    {0.25f, 0.64f},
    {0.2f, 0.7f},
    {0.15f, 0.79f},
    {0.1f, 0.96f},
}};
// clang-format on

// The factor for a height-over-diameter ratio: a row's own factor when the
// ratio equals it, linear interpolation between neighbouring rows otherwise;
// 1.0 below 0.1 and 0.12 x ratio above 50.
float MedhurstFactor(float heightOverDiameter);

// Self-capacitance in picofarads of a secondary of height and diameter in
// inches: the Medhurst factor of H / D times the diameter in centimetres. A
// zero diameter makes the ratio undefined.
float SelfCapacitance(float heightInches, float diameterInches);

}  // namespace tavro::resonator
