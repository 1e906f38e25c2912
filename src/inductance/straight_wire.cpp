/*
 * Evaluates the thin-tube formula in centimetres, so both sizes are converted from inches first.
 */
#include "inductance/straight_wire.h"

#include <cmath>

#include "common/units.h"

namespace tavro::inductance {
namespace {

// mu0 / 2 pi in microhenries per centimetre.
constexpr double kMu0Over2PiMicrohenryPerCm = 2e-3;

}  // namespace

double StraightWireInductance(double lengthInches, double diameterInches) {
    const double l = lengthInches * kCmPerInchExact;
    const double r = diameterInches / 2.0 * kCmPerInchExact;
    // Also stops a NaN length, and the 0/0 that two zero sizes would give below.
    if (!(l > 0)) return 0;
    const double hypotenuse = std::hypot(l, r);
    return kMu0Over2PiMicrohenryPerCm * (l * std::log((l + hypotenuse) / r) - hypotenuse + r);
}

}  // namespace tavro::inductance
