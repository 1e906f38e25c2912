#pragma once
// Inductance of windings modelled as coaxial circular loops: an independent
// check of the classic formulas and of the segment sum.
//
// Maxwell's formula gives the mutual inductance of two coaxial circular
// filaments of radii a and b whose planes stand d apart:
//   M = mu0 sqrt(ab) [(2/k - k) K(k) - (2/k) E(k)],  k^2 = 4ab / ((a + b)^2 + d^2),
// with K and E the complete elliptic integrals of modulus k. It is exact for
// filaments; a winding modelled as one loop per turn drops the pitch of the
// helix, which matters little once a turn's rise is small beside its radius.
//
// Everything here is double precision and uses mu0 = 4 pi x 10^-7 H/m, that
// is mu0 / 4 pi = 10^-3 microhenry per centimetre, the same constant as the
// segment sum. Lengths in centimetres, inductances in microhenries.

#include <span>

namespace tavro::inductance {

// One turn of a winding: a circle about the common axis, with the share of a
// full turn it stands for (1, or the fraction of a last, partial turn).
struct CoaxialLoop {
    double radiusCm;
    double heightCm;  // plane of the loop above the primary's bottom wire
    double weight;    // carried current as a share of the winding's current
};

// Maxwell's formula for two loops of radii a and b, d apart. Farther apart
// (k < 0.3) the bracket is summed from its series, pi k^3 / 16 (1 + 3/4 k^2 +
// 75/128 k^4 + ...), where the two terms of the closed form nearly cancel.
// Two coinciding loops (k = 1) have no finite value: +infinity.
double LoopMutualInductance(double radiusACm, double radiusBCm, double distanceCm);

// A single loop of round wire: mu0 R (ln(8R / rho) - 2 + 1/4), with rho the
// wire radius; the 1/4 is the inside of the wire carrying a uniform (low
// frequency) current. Good for rho well below R.
double LoopSelfInductance(double radiusCm, double wireRadiusCm);

// Self-inductance of a winding: each loop's own term weighted by its weight
// squared and every pair's Maxwell term by the product of their weights.
double LoopsSelfInductance(std::span<const CoaxialLoop> loops, double wireRadiusCm);

// Mutual inductance of two windings: every pair of loops, one from each,
// weighted by the product of their weights.
double LoopsMutualInductance(std::span<const CoaxialLoop> a, std::span<const CoaxialLoop> b);

}  // namespace tavro::inductance
