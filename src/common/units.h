#pragma once
// The physical and unit constants, each at the width the program holds it,
// and the inch and centimetre conversions that store their result as a
// 32-bit real. The 32-bit values (the truncated 2 pi among them) are part of
// the results; the double-precision models take the full-width ones.

#include <numbers>

#include "common/precision.h"

namespace tavro {

constexpr float kCmPerInch = 2.54f;
constexpr float kMetresPerInch = 0.0254f;
constexpr float kInchesPerFoot = 12.0f;
constexpr float kPi32 = 3.1415927f;
constexpr float kTwoPi32 = 6.283185f;
constexpr float kThreePi32 = 9.424778f;
// The program's permeability of free space, henries per metre: the 32-bit
// value nearest 1.2566371e-6, one step above the one nearest 4 pi x 10^-7.
// The reported inductances carry this value.
constexpr float kMu0HenriesPerMetre32 = 1.2566371e-6f;

// The exact factors, for the double-precision cross-checks (coaxial loops,
// current sheet, Knight's formula); the 32-bit ones above belong to the
// report's results.
constexpr double kCmPerInchExact = 2.54;
constexpr double kMetresPerInchExact = 0.0254;
constexpr double kVacuumPermittivityFaradsPerMetre = 8.8541878128e-12;
constexpr double kPi = std::numbers::pi;
// mu0 = 4 pi x 10^-7 H/m, and mu0 / 4 pi = 10^-7 H/m = 10^-3 microhenry per
// centimetre, the factor of Neumann's formula.
constexpr double kMu0HenriesPerMetre = 4.0 * kPi * 1e-7;
constexpr double kMu0MicrohenriesPerCm = 4.0 * kPi * 1e-3;
constexpr double kMu0Over4PiMicrohenriesPerCm = 1e-3;

// length x 2.54 and length / 2.54, each stored as a 32-bit real: one round
// trip can move a value by its last bit, and the sweep makes one per pass.
constexpr float InchesToCentimetres(float lengthInches) {
    return Store32(double{lengthInches} * kCmPerInch);
}
constexpr float CentimetresToInches(float lengthCm) {
    return Store32(double{lengthCm} / kCmPerInch);
}

}  // namespace tavro
