#pragma once
// Unit constants at the width the program holds them, and the inch and
// centimetre conversions that store their result as a 32-bit real. The
// truncated 2 pi is part of the results.

#include "common/precision.h"

namespace tavro {

constexpr float kCmPerInch = 2.54f;
constexpr float kMetresPerInch = 0.0254f;
constexpr float kInchesPerFoot = 12.0f;
constexpr float kTwoPi = 6.283185f;

// The exact factors, for the double-precision cross-checks (coaxial loops,
// current sheet, Knight's formula); the 32-bit ones above belong to the
// report's results.
constexpr double kCmPerInchExact = 2.54;
constexpr double kMetresPerInchExact = 0.0254;
constexpr double kVacuumPermittivityFaradsPerMetre = 8.8541878128e-12;

// length x 2.54 and length / 2.54, each stored as a 32-bit real: one round
// trip can move a value by its last bit, and the sweep makes one per pass.
constexpr float InchesToCentimetres(float lengthInches) {
    return Store32(double{lengthInches} * kCmPerInch);
}
constexpr float CentimetresToInches(float lengthCm) {
    return Store32(double{lengthCm} / kCmPerInch);
}

}  // namespace tavro
