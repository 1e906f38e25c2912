#include "inductance/rosa_correction.h"

#include <cmath>
#include <cstdint>

#include "common/units.h"
#include "inductance/current_sheet.h"

namespace tavro::inductance {
namespace {

// From here on e_k comes from its series: the closed form loses its digits
// to the cancellation of terms of order k^2 ln k.
constexpr int32_t kSeriesFrom = 8;
// The pairs counted: beyond this many pitches apart the rest of B is below
// 2 / (12 x 10^5), some 2e-6.
constexpr int32_t kFarthestPair = 100000;

double BandCorrection(int32_t k) {
    const auto kd = static_cast<double>(k);
    if (k >= kSeriesFrom) {
        const double inverse2 = 1.0 / (kd * kd);
        double power = inverse2;
        double sum = 0;
        for (int32_t n = 1; n <= 12; ++n) {
            const auto nd = static_cast<double>(n);
            sum += power / (nd * (2.0 * nd + 1.0) * (2.0 * nd + 2.0));
            power *= inverse2;
        }
        return sum;
    }
    const double above = (kd + 1.0) * (kd + 1.0) * std::log(kd + 1.0);
    const double below = k > 1 ? (kd - 1.0) * (kd - 1.0) * std::log(kd - 1.0) : 0.0;
    const double logBands = 0.5 * (above + below - 2.0 * kd * kd * std::log(kd)) - 1.5;
    return std::log(kd) - logBands;
}

}  // namespace

double RosaWireCorrection(double pitchInches, double wireDiameterInches) {
    return 1.25 - std::log(2.0 * pitchInches / wireDiameterInches);
}

double RosaSpacingCorrection(double turns) {
    double sum = 0;
    for (int32_t k = 1; k < kFarthestPair && static_cast<double>(k) < turns; ++k) {
        sum += (turns - static_cast<double>(k)) * BandCorrection(k);
    }
    return turns > 1 ? 2.0 * sum / turns : 0.0;
}

double RosaSolenoidInductance(double diameterInches, double lengthInches, double turns,
                              double wireDiameterInches) {
    const double radiusCm = 0.5 * diameterInches * kCmPerInchExact;
    const double pitchInches = lengthInches / turns;
    const double correction =
        kMu0MicrohenriesPerCm * radiusCm * turns *
        (RosaWireCorrection(pitchInches, wireDiameterInches) + RosaSpacingCorrection(turns));
    return CurrentSheetInductance(diameterInches, lengthInches, turns) - correction;
}

}  // namespace tavro::inductance
