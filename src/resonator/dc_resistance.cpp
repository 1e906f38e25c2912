/*
 * Picks the gauge first and reads the resistance from it, so the entered diameter affects the ohms
 * only through the gauge chosen.
 */
#include "resonator/dc_resistance.h"

#include "common/precision.h"
#include "resonator/wire_gauge.h"

namespace tavro::resonator {
namespace {

constexpr float kFeetPerThousand = 1000.0f;

}  // namespace

DcResistanceResult DcResistance(float wireDiameterInches, float wireLengthFeet) {
    DcResistanceResult result{};
    result.gauge = NearestGauge(wireDiameterInches);
    result.gaugeDiameterInches = GaugeDiameter(result.gauge);
    result.ohmsPer1000Ft = GaugeOhmsPer1000Ft(result.gauge);
    // At 33 ohms per 1000 ft, 500 ft give 16.5 ohms.
    result.ohms = Store32(double{result.ohmsPer1000Ft} * wireLengthFeet / kFeetPerThousand);
    return result;
}

}  // namespace tavro::resonator
