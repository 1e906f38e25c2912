#pragma once
// The capacitance of a toroidal top terminal standing alone in free space:
// by the reference table's two formulas, and exactly, by toroidal harmonics.

#include <optional>

namespace tavro::resonator {

// Picofarads for a torus of outside diameter OD and circle (tube) diameter d,
// both in centimetres, by the toroid table's formulas. A torus thinner than a
// quarter of its outside diameter (d / OD < 0.25) takes the ring formula
// 1.8 D / ln(8 D / d), with D = OD - d the diameter of its centre circle; a
// fatter one, an exact quarter included, the fit 0.37 OD + 0.23 d with OD and
// d taken as 32-bit reals. The ring formula is the thin-ring limit of the
// exact value below with a slightly larger factor (1.8 for 4 pi^2 e0 / 2 =
// 1.748 pF/cm); the fit matches fat tori to a few per cent. A circle at least
// as large as the outside diameter (no torus) still gets a value from the fit.
double ToroidFormulaCapacitance(double outsideDiameterCm, double circleDiameterCm);

// The same from inches: each length times the 32-bit 2.54 in double, as the
// table converts its whole-inch rows and columns, so a whole-inch torus of the
// table's range gets exactly the table's value.
double ToroidFormulaCapacitanceInches(float outsideDiameterInches, float circleDiameterInches);

// Picofarads of the isolated torus, exact for the shape: with R = (OD - d) / 2
// the radius of the centre circle, a = d / 2 that of the tube, cosh(eta0) =
// R / a and c = sqrt(R^2 - a^2),
//   C = 8 e0 c [Q(-1/2)/P(-1/2) + 2 sum over n >= 1 of Q(n-1/2)/P(n-1/2)],
// the Legendre functions of half-integer degree taken at cosh(eta0), with
// e0 = 8.8541878128e-12 F/m. The terms fall off as exp(-2 n eta0); they are
// summed until the rest is below 1e-15 of the sum. Empty when the torus has
// no hole (d at least OD / 2: the toroidal harmonics describe only a ring),
// when its hole is so nearly closed (R / a - 1 below about 3e-10) that the series
// would need more than a million terms, or for non-positive or non-finite
// lengths. Lengths in inches.
std::optional<double> IsolatedTorusCapacitance(double outsideDiameterInches,
                                               double circleDiameterInches);

}  // namespace tavro::resonator
