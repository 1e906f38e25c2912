#pragma once
// The exact inductance of a cylindrical current sheet (a single-layer coil of
// many close turns, the wire's own size left out), by Nagaoka's coefficient
// in closed form:
//   L = mu0 pi a^2 N^2 / l * kN,
//   kN = 4 / (3 pi k') [ (k'^2 / k^2) (K(k) - E(k)) + E(k) - k ],
//   k = 2a / sqrt(4a^2 + l^2),  k' = l / sqrt(4a^2 + l^2),
// with a the radius, l the length and K, E the complete elliptic integrals of
// modulus k. The yardstick for the classic solenoid formula, which
// approximates exactly this quantity.

#include <cstdint>
#include <vector>

namespace tavro::inductance {

// Nagaoka's coefficient for a diameter over length (0 for an infinitely long
// coil gives 1). Undefined for 0 length.
double NagaokaCoefficient(double diameterOverLength);

// Microhenries for a diameter and length in inches and a number of turns,
// with mu0 = 4 pi x 10^-7 H/m.
double CurrentSheetInductance(double diameterInches, double lengthInches, double turns);

// The sheet cut into `bands` equal bands along its length: the mutual
// inductance of one band with the band d further along (d = 0: its own), for
// d = 0 to bands - 1, as shares of the whole sheet's inductance, so that the
// sum over every ordered pair of bands is 1. Along one sheet the mutual
// inductance of two stretches follows from the self-inductances of sheets of
// the lengths between their ends, F(l) = l kN(D / l), as
//   M = (F(x4 - x1) + F(x3 - x2) - F(x4 - x2) - F(x3 - x1)) / 2,
// exact for a sheet, with no quadrature.
std::vector<double> CurrentSheetBandShares(double diameterOverLength, int32_t bands);

}  // namespace tavro::inductance
