/*
 * Evaluates Knight's closed formula in double precision; height, diameter and turns must be
 * nonzero, as each is a divisor.
 */
#include "resonator/knight_capacitance.h"

#include <cmath>

#include "common/units.h"

namespace tavro::resonator {

double KnightSelfCapacitance(double heightInches, double diameterInches, double turns,
                             double formerPermittivity) {
    constexpr double kOutside = 1.0;  // air around the coil
    const double lengthMetres = heightInches * kMetresPerInchExact;
    const double x = diameterInches / heightInches;  // D / l
    const double kc = 0.717439 * x + 0.933048 * std::pow(x, 1.5) + 0.106 * x * x;
    // Both lengths stay in inches because the units cancel: 20 high, 4 across, 1000 turns gives
    // 0.02 / 12.57, about 0.0016.
    const double tanPsi = (heightInches / turns) / (kPi * diameterInches);
    const double cos2Psi = 1.0 / (1.0 + tanPsi * tanPsi);
    // With formerPermittivity 1 the bracket reduces to 1 + kc.
    const double farads = 4.0 * kVacuumPermittivityFaradsPerMetre * kOutside * lengthMetres *
                          (1.0 + kc * (1.0 + formerPermittivity / kOutside) / 2.0) /
                          (kPi * cos2Psi);
    return farads * 1e12;
}

}  // namespace tavro::resonator
