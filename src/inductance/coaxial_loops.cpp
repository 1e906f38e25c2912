#include "inductance/coaxial_loops.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "common/complete_elliptic.h"
#include "common/units.h"

namespace tavro::inductance {
namespace {

// Below this modulus the closed form loses digits to cancellation (about
// 8e-16 / k^4 of the result), and the series is used instead.
constexpr double kSeriesModulus = 0.3;

// The bracket (2/k - k) K(k) - (2/k) E(k) from the power series of K and E:
// (pi/2) sum over m >= 1 of c_m m / (m + 1) k^(2m+1), c_m = ((2m-1)!! / (2m)!!)^2.
// Every term is positive, so nothing cancels; the terms fall by about k^2.
double BracketSeries(double k) {
    const double k2 = k * k;
    double c = 1.0;
    double power = k;  // k^(2m+1)
    double sum = 0.0;
    for (int m = 1; m < 200; ++m) {
        const double ratio = (2.0 * m - 1.0) / (2.0 * m);
        c *= ratio * ratio;
        power *= k2;
        const double term = c * m / (m + 1.0) * power;
        sum += term;
        if (term < 1e-18 * sum) break;
    }
    return kPi / 2.0 * sum;
}

}  // namespace

double LoopMutualInductance(double radiusACm, double radiusBCm, double distanceCm) {
    const double a = radiusACm;
    const double b = radiusBCm;
    const double sum = a + b;
    const double k2 = 4.0 * a * b / (sum * sum + distanceCm * distanceCm);
    const double k = std::sqrt(k2);
    if (k >= 1.0) {
        return std::numeric_limits<double>::infinity();
    }
    double bracket;
    if (k < kSeriesModulus) {
        bracket = BracketSeries(k);
    } else {
        bracket = (2.0 / k - k) * CompleteEllipticK(k) - (2.0 / k) * CompleteEllipticE(k);
    }
    return kMu0MicrohenriesPerCm * std::sqrt(a * b) * bracket;
}

double LoopSelfInductance(double radiusCm, double wireRadiusCm) {
    return kMu0MicrohenriesPerCm * radiusCm *
           (std::log(8.0 * radiusCm / wireRadiusCm) - 2.0 + 0.25);
}

double LoopsSelfInductance(std::span<const CoaxialLoop> loops, double wireRadiusCm) {
    double total = 0.0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const CoaxialLoop& p = loops[i];
        total += p.weight * p.weight * LoopSelfInductance(p.radiusCm, wireRadiusCm);
        double pairs = 0.0;
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            const CoaxialLoop& q = loops[j];
            pairs +=
                q.weight * LoopMutualInductance(p.radiusCm, q.radiusCm, q.heightCm - p.heightCm);
        }
        total += 2.0 * p.weight * pairs;
    }
    return total;
}

double LoopsMutualInductance(std::span<const CoaxialLoop> a, std::span<const CoaxialLoop> b) {
    double total = 0.0;
    for (const CoaxialLoop& p : a) {
        double row = 0.0;
        for (const CoaxialLoop& q : b) {
            row += q.weight * LoopMutualInductance(p.radiusCm, q.radiusCm, q.heightCm - p.heightCm);
        }
        total += p.weight * row;
    }
    return total;
}

}  // namespace tavro::inductance
