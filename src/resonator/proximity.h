#pragma once
// Proximity effect in a close-wound single-layer solenoid: the factor by which
// the neighbouring turns raise the winding's RF resistance above that of the
// same wire stretched straight. It depends only on the coil's shape (length
// over diameter) and on how closely the turns lie (wire diameter over pitch).

#include <array>

namespace tavro::resonator {

struct ProximityGridData {
    // Rows: the coil's length over its diameter, ascending.
    std::array<float, 11> lengthOverDiameter;
    // Columns: wire diameter over winding pitch, descending.
    std::array<float, 10> wireOverPitch;
    std::array<std::array<float, 10>, 11> factor;
};

// clang-format off
constexpr ProximityGridData ProximityGrid = {
    {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f},
    {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f},
    {{
        // d/p:  1.0    0.9    0.8    0.7    0.6    0.5    0.4    0.3    0.2    0.1    l/D
        {5.31f, 3.73f, 2.74f, 2.12f, 1.74f, 1.44f, 1.26f, 1.16f, 1.07f, 1.02f},  // 0
        {5.45f, 3.84f, 2.83f, 2.20f, 1.77f, 1.48f, 1.29f, 1.19f, 1.08f, 1.02f},  // 0.2
        {5.65f, 3.99f, 2.97f, 2.28f, 1.83f, 1.54f, 1.33f, 1.21f, 1.08f, 1.03f},  // 0.4
        {5.80f, 4.11f, 3.10f, 2.38f, 1.89f, 1.60f, 1.38f, 1.22f, 1.10f, 1.03f},  // 0.6
        {5.80f, 4.17f, 3.20f, 2.44f, 1.92f, 1.64f, 1.42f, 1.23f, 1.10f, 1.03f},  // 0.8
        {5.55f, 4.10f, 3.17f, 2.47f, 1.94f, 1.67f, 1.45f, 1.24f, 1.10f, 1.03f},  // 1
        {4.10f, 3.30f, 2.74f, 2.32f, 1.98f, 1.74f, 1.50f, 1.28f, 1.13f, 1.04f},  // 2
        {3.54f, 3.05f, 2.60f, 2.27f, 2.01f, 1.78f, 1.54f, 1.32f, 1.15f, 1.04f},  // 4
        {3.31f, 2.92f, 2.60f, 2.29f, 2.03f, 1.80f, 1.56f, 1.34f, 1.16f, 1.04f},  // 6
        {3.20f, 2.90f, 2.62f, 2.34f, 2.08f, 1.81f, 1.57f, 1.34f, 1.16f, 1.04f},  // 8
        {3.23f, 2.93f, 2.65f, 2.37f, 2.10f, 1.83f, 1.58f, 1.35f, 1.17f, 1.04f},  // 10
    }},
};
// clang-format on

// The proximity factor of a secondary of height, diameter, wire diameter and
// pitch in inches, interpolated bilinearly in the grid. Turns spaced wider
// than ten wire diameters give exactly 1; a wire thicker than the pitch counts
// as touching (d/p = 1), a coil longer than ten diameters as ten. A negative
// or undefined (NaN) shape or spacing lies outside the grid and gives NaN.
float ProximityFactor(float heightInches, float diameterInches, float wireDiameterInches,
                      float pitchInches);

// RF resistance in ohms of the secondary: its DC resistance with skin effect
// at `frequencyHz` for the gauge diameter, times the proximity factor of the
// coil's height, diameter, wire as entered and pitch (all inches).
float AcResistance(float rdcOhms, float frequencyHz, float gaugeDiameterInches, float heightInches,
                   float diameterInches, float wireDiameterInches, float pitchInches);

}  // namespace tavro::resonator
