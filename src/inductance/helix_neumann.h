#pragma once
// Inductance of windings as the helices they are: Neumann's double integral
//   M = mu0 / (4 pi) oint oint dl1 . dl2 / |r1 - r2|
// worked out by quadrature along the two curves, with no loop or sheet
// standing in for them. A winding is a coaxial helix whose radius and height
// grow evenly with its angle, from its start at angle 0 over its turns (the
// program's geometry: a solenoid has equal radii, a flat spiral a height of
// 0, an inverted cone both growing; the secondary rises evenly from its bottom
// wire).
//
// The self-inductance of round wire of radius a takes the wire's geometric
// mean distance from itself, g = a e^(-1/4): the kernel is 1 / sqrt(R^2 + g^2)
// instead of 1 / R, the self-inductance of a thin wire as the mutual
// inductance of two filaments g apart. For a single circle this is
// mu0 R (ln(8R / a) - 7/4) to terms of order (a / R)^2, the loops' own term: a
// current spread evenly over the wire (a DC or low-frequency figure).
//
// The quadrature works in cylindrical coordinates about the common axis. For
// a point of one winding, the integrand along the other is analytic but for
// the points where the two come close: once a turn, at the point's own angle,
// off the real axis by b with cosh b = (rho^2 + r^2 + dz^2 + g^2) / (2 rho r).
// Each turn is cut there and half-way round, and each half into Gauss-Legendre
// panels, halved toward a near point until that point lies outside the
// panel's Bernstein ellipse of parameter 3; each panel takes the order that
// ellipse needs for 1e-11 (8 to 16 nodes). The integral along the first winding is cut and
// graded in the same way at the angles of the other winding's two ends (and,
// for a winding whose radius crosses the other's, at the crossing). Sums in
// double precision; lengths in centimetres, inductances in microhenries,
// mu0 = 4 pi x 10^-7 H/m.

#include <cstdint>
#include <limits>

namespace tavro::inductance {

struct HelixWinding {
    double startRadiusCm;
    double endRadiusCm;
    double startHeightCm;
    double endHeightCm;
    double turns;  // fractions count; 0 or fewer is no winding
};

// The primary of the program's geometry: from the inner radius at height 0
// to the outer radius at the primary height. Inches as entered.
HelixWinding PrimaryHelix(double innerDiameterInches, double outerDiameterInches,
                          double heightInches, double turns);

// The secondary: its diameter, from its bottom wire at the elevation to the
// top of its winding. Inches as entered.
HelixWinding SecondaryHelix(double diameterInches, double heightInches, double turns,
                            double elevationInches);

// The work of the integrals, counted in kernel evaluations (the same on
// every machine), and what kept an integral from its accuracy.
struct HelixWork {
    int64_t evaluations = 0;  // each integral adds its own
    // An integral makes no further panel once `evaluations` has passed this,
    // so its value is then unfinished (`Stopped()`).
    int64_t limit = std::numeric_limits<int64_t>::max();
    // Set when a panel had to stand coarser than its accuracy needs: a near
    // point closer to the curve than the halvings (at most 40, and never
    // below the angle's own resolution) can reach, as for a wire far
    // thinner than its winding's size or windings that touch.
    bool unresolved = false;

    bool Stopped() const { return evaluations > limit; }
};

// Mutual inductance of two windings. The quadrature runs along `outer` and,
// for each of its points, along `inner`: the work grows as the product of
// their turns, least with the fewer turns outer. Its work is counted in
// `work` when given, and bounded by its limit.
double HelixMutualInductance(const HelixWinding& outer, const HelixWinding& inner,
                             HelixWork* work = nullptr);

// Self-inductance of a winding of round wire of that radius (positive; 0 or
// less gives +infinity, the thin wire's own divergence). Work as above.
double HelixSelfInductance(const HelixWinding& winding, double wireRadiusCm,
                           HelixWork* work = nullptr);

// Length of the winding's centre line, centimetres.
double HelixLengthCm(const HelixWinding& winding);

// The least work of one integral, in kernel evaluations: about 1,000 per turn
// of the outer winding and turn of the inner when the two stand a radius or
// more apart (the examples' solenoid and spiral: 800 to 1,100); windings
// that come close take more (the cone example, whose inner turns pass the
// secondary: 2,200).
double HelixWorkEstimate(double outerTurns, double innerTurns);

}  // namespace tavro::inductance
