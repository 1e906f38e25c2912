#pragma once
// Self-capacitance of a single-layer solenoid by Knight's formula, which
// treats the winding as a helical transmission line and covers coils wound
// in air and on a solid former:
//   C = 4 e0 ex l [1 + kc (1 + ei / ex) / 2] / (pi cos^2 psi),
//   kc = 0.717439 (D/l) + 0.933048 (D/l)^1.5 + 0.106 (D/l)^2,
// with l the winding length, D the diameter, psi the pitch angle
// (tan psi = pitch / (pi D)), ex the permittivity outside the coil (air, 1)
// and ei the relative permittivity inside it: 1 for a coil in air or on a
// thin-walled tube, that of the material for a solid former.

namespace tavro::resonator {

// Picofarads for a secondary of height and diameter in inches and a number of
// turns, with e0 = 8.8541878128e-12 F/m and ex = 1.
double KnightSelfCapacitance(double heightInches, double diameterInches, double turns,
                             double formerPermittivity);

}  // namespace tavro::resonator
