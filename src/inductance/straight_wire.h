#pragma once
// The self-inductance of a straight round wire, the leads from the primary's
// tap and end to the tank capacitor taken together: at the operating
// frequency the current keeps to the wire's surface, so the wire is a thin
// tube of its radius r and length l, whose partial inductance is
//
//   L = (mu0 / 2 pi) [l ln((l + sqrt(l^2 + r^2)) / r) - sqrt(l^2 + r^2) + r],
//
// l (ln(2l / r) - 1) for a wire much longer than it is thick, and 0 for no
// length. Double precision, mu0 = 4 pi x 10^-7 H/m as the coaxial loops take.

namespace tavro::inductance {

// Microhenries of a wire `lengthInches` long and `diameterInches` across
// (both 0 or more; 0 for a length of 0).
double StraightWireInductance(double lengthInches, double diameterInches);

}  // namespace tavro::inductance
