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

namespace tavro::inductance {

// Nagaoka's coefficient for a diameter over length (0 for an infinitely long
// coil gives 1). Undefined for 0 length.
double NagaokaCoefficient(double diameterOverLength);

// Microhenries for a diameter and length in inches and a number of turns,
// with mu0 = 4 pi x 10^-7 H/m.
double CurrentSheetInductance(double diameterInches, double lengthInches, double turns);

}  // namespace tavro::inductance
