#pragma once
// Skin effect in an isolated straight round copper wire: the ratio of its AC
// to its DC resistance against the parameter x = 0.2142 r sqrt(f), with the
// radius r in centimetres and the frequency f in hertz.

#include <array>

namespace tavro::resonator {

struct SkinEffectRow {
    float x;
    float ratio;  // AC resistance over DC resistance
};

// x strictly ascending; no row at 11.5.
// clang-format off
constexpr std::array<SkinEffectRow, 94> SkinEffectTable = {{
    // x      ratio     x      ratio     x      ratio     x      ratio     x      ratio
    {0.0f, 1.0f},     {0.5f, 1.0003f},  {0.6f, 1.0007f},  {0.7f, 1.0012f},  {0.8f, 1.0021f},
    {0.9f, 1.0034f},  {1.0f, 1.005f},   {1.1f, 1.008f},   {1.2f, 1.011f},   {1.3f, 1.015f},
    {1.4f, 1.02f},    {1.5f, 1.026f},   {1.6f, 1.033f},   {1.7f, 1.042f},   {1.8f, 1.052f},
    {1.9f, 1.064f},   {2.0f, 1.078f},   {2.2f, 1.111f},   {2.4f, 1.152f},   {2.6f, 1.201f},
    {2.8f, 1.256f},   {3.0f, 1.318f},   {3.2f, 1.385f},   {3.4f, 1.456f},   {3.6f, 1.529f},
    {3.8f, 1.603f},   {4.0f, 1.678f},   {4.2f, 1.752f},   {4.4f, 1.826f},   {4.6f, 1.899f},
    {4.8f, 1.971f},   {5.0f, 2.043f},   {5.2f, 2.114f},   {5.4f, 2.184f},   {5.6f, 2.254f},
    {5.8f, 2.324f},   {6.0f, 2.394f},   {6.2f, 2.463f},   {6.4f, 2.533f},   {6.6f, 2.603f},
    {6.8f, 2.673f},   {7.0f, 2.743f},   {7.2f, 2.813f},   {7.4f, 2.884f},   {7.6f, 2.954f},
    {7.8f, 3.024f},   {8.0f, 3.094f},   {8.2f, 3.165f},   {8.4f, 3.235f},   {8.6f, 3.306f},
    {8.8f, 3.376f},   {9.0f, 3.446f},   {9.2f, 3.517f},   {9.4f, 3.587f},   {9.6f, 3.658f},
    {9.8f, 3.728f},   {10.0f, 3.799f},  {10.5f, 3.975f},  {11.0f, 4.151f},  {12.0f, 4.504f},
    {12.5f, 4.68f},   {13.0f, 4.856f},  {13.5f, 5.033f},  {14.0f, 5.209f},  {14.5f, 5.386f},
    {15.0f, 5.562f},  {16.0f, 5.915f},  {17.0f, 6.268f},  {18.0f, 6.621f},  {19.0f, 6.974f},
    {20.0f, 7.328f},  {21.0f, 7.681f},  {22.0f, 8.034f},  {23.0f, 8.387f},  {24.0f, 8.741f},
    {25.0f, 9.094f},  {26.0f, 9.447f},  {28.0f, 10.15f},  {30.0f, 10.86f},  {32.0f, 11.57f},
    {34.0f, 12.27f},  {36.0f, 12.98f},  {38.0f, 13.69f},  {40.0f, 14.4f},   {42.0f, 15.1f},
    {44.0f, 15.81f},  {46.0f, 16.52f},  {48.0f, 17.22f},  {50.0f, 17.93f},  {60.0f, 21.47f},
    {70.0f, 25.0f},   {80.0f, 28.54f},  {90.0f, 32.07f},  {100.0f, 35.61f},
}};
// clang-format on

// The AC/DC ratio at x: 1 for x <= 0, linear interpolation between the rows
// that bracket x, the last row's 35.61 at exactly 100, and the asymptote
// x / (2 sqrt 2) above 100.
float SkinEffectRatio(float x);

// Resistance in ohms, with skin effect, of a winding whose DC resistance is
// `rdcOhms`, at `frequencyHz`, wound of wire `gaugeDiameterInches` thick (the
// diameter of its nearest gauge).
float SkinResistance(float rdcOhms, float frequencyHz, float gaugeDiameterInches);

}  // namespace tavro::resonator
