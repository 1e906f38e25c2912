#pragma once
// Constants of the filament model at the width the program holds them: the
// truncated values of 2 pi and of the degree are part of the results.

#include <cstdint>

#include "common/units.h"

namespace tavro::filament {

constexpr double kRadiansPerDegree = 0.017453293;
constexpr float kDegreesPerTurn = 360.0f;
// Sagitta (gap between chord and arc at its middle) as a fraction of the
// radius: it fixes how many straight pieces make up one turn.
constexpr float kPrimarySagittaFraction = 0.002f;     // 50 pieces per turn
constexpr float kSecondarySagittaFraction = 0.0025f;  // 44 pieces per turn
// Factor by which the primary's chord is lengthened until its chain fits.
constexpr float kChordGrowth = 1.05f;
// 1e-7 H/m = 1e-3 uH/cm: turns Neumann's sum in centimetres into microhenries.
constexpr double kSumPerMicrohenry = 1000.0;

}  // namespace tavro::filament
