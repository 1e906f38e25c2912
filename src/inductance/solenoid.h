#pragma once
// Self-inductance of a single-layer cylindrical coil (Lundin's handbook
// formula for a current sheet: the wire diameter plays no part).

#include <vector>

namespace tavro::inductance {

// Arguments of the correction polynomials that lay outside 0..1, the range
// they are fitted on, in the order met. The report shows each as one console
// record (report/inductance_records.h).
using OutOfRangeArguments = std::vector<float>;

// Lundin's correction for a long coil, (1 + 0.383901 x + 0.017108 x^2) /
// (1 + 0.258952 x), with x = (D/H)^2 in 0..1. An x outside 0..1 (or a NaN) is
// appended to `outOfRange` when given, and the polynomial is evaluated all
// the same: nothing is clamped.
float SolenoidF1(float x, OutOfRangeArguments* outOfRange = nullptr);

// Lundin's correction for a short coil, 0.093842 x + 0.002029 x^2 - 0.000801
// x^3, with x = (H/D)^2 in 0..1; out-of-range arguments as for SolenoidF1.
float SolenoidF2(float x, OutOfRangeArguments* outOfRange = nullptr);

// Inductance in microhenries of a coil of diameter and winding length in
// inches and a number of turns (fractions count, nothing is rounded). Coils at
// least as long as they are wide take the long-coil branch (x = (D/H)^2), the
// others the short-coil branch (x = (H/D)^2); the two meet without a step at
// D = H. Zero diameter or zero turns give 0; a zero length divides by zero;
// a negative length or diameter can put an F1/F2 argument out of range.
float SolenoidInductance(float diameterInches, float heightInches, float turns,
                         OutOfRangeArguments* outOfRange = nullptr);

}  // namespace tavro::inductance
