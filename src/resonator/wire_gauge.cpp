#include "resonator/wire_gauge.h"

#include <cmath>

#include "common/precision.h"

namespace tavro::resonator {
namespace {

constexpr float kGaugeZeroDiameter = 0.325f;  // inches
constexpr float kDiameterStep = 1.123f;
constexpr float kGaugeZeroOhmsPerFoot = 0.0001f;
constexpr float kResistanceStep = 0.793f;
constexpr float kFeetPerThousand = 1000.0f;
constexpr float kNoMatch = 1e30f;

}  // namespace

float GaugeDiameter(int32_t gauge) {
    return Store32(kGaugeZeroDiameter /
                   std::pow(double{kDiameterStep}, static_cast<double>(gauge)));
}

float GaugeOhmsPer1000Ft(int32_t gauge) {
    return Store32(
        kFeetPerThousand *
        (kGaugeZeroOhmsPerFoot / std::pow(double{kResistanceStep}, static_cast<double>(gauge))));
}

int32_t NearestGauge(float wireDiameterInches) {
    float bestDifference = kNoMatch;  // inches
    int32_t bestGauge = 0;            // none yet
    for (int32_t gauge = kThickestGauge; gauge <= kThinnestGauge; ++gauge) {
        const double difference = std::fabs(double{wireDiameterInches} - GaugeDiameter(gauge));
        if (difference < bestDifference) {  // strictly: a tie keeps the thicker gauge
            bestDifference = Store32(difference);
            bestGauge = gauge;
        }
    }
    if (bestGauge != 0) return bestGauge;
    // Every gauge is 1e30 in or more away: a wire that thick is beyond gauge
    // 1 like any other thick wire (anything else is beyond gauge 40).
    return wireDiameterInches > GaugeDiameter(kThickestGauge) ? kThickestGauge : kThinnestGauge;
}

}  // namespace tavro::resonator
