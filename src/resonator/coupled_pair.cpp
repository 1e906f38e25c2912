/*
 * Turns the circuit values of a coupled pair into its two mode frequencies, and those into the
 * beat's first notch. The reverse path takes measured modes back to a coupling, and a separate
 * search lists the whole-number mode ratios within a coupling range. The functions share no state,
 * and failure travels in the results as NaN or infinity.
 */
#include "resonator/coupled_pair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tavro::resonator {
namespace {

constexpr double kTwoPiExact = 6.283185307179586;

// The angular resonance squared, in (rad/us)^2: 1 / (L C) with L in
// microhenries and C in microfarads.
double OwnResonanceSquared(double microhenries, double microfarads) {
    return 1.0 / (microhenries * microfarads);
}

}  // namespace

double CouplingOf(const CoupledPair& p) {
    return p.MMicrohenries / std::sqrt(p.LpMicrohenries * p.LsMicrohenries);
}

ModeFrequencies ModesOf(const CoupledPair& p) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double k = CouplingOf(p);
    const double wp2 = OwnResonanceSquared(p.LpMicrohenries, p.CpNanofarads * 1e-3);
    const double ws2 = OwnResonanceSquared(p.LsMicrohenries, p.CsPicofarads * 1e-6);
    const double free = 1.0 - k * k;
    // The negated comparisons also reject NaN, and the product test catches the infinite resonance
    // that a zero inductance or capacitance gives.
    if (!(free > 0) || !(wp2 > 0) || !(ws2 > 0) || !std::isfinite(wp2 * ws2)) return {nan, nan};
    const double sum = wp2 + ws2;
    const double difference = wp2 - ws2;
    // sum^2 - 4 free wp2 ws2 = difference^2 + 4 k^2 wp2 ws2: no cancellation.
    const double root = std::sqrt(difference * difference + 4.0 * k * k * wp2 * ws2);
    // For a tuned pair with k = 0.6 and wp2 = ws2 = 1, root is 1.2, upper2 is 3.2 / 1.28 = 2.5 and
    // lower2 is 0.625, so F2 / F1 = 2.
    const double upper2 = (sum + root) / (2.0 * free);
    const double lower2 = wp2 * ws2 / (free * upper2);
    // rad/us to kHz: w / (2 pi) MHz.
    return {std::sqrt(lower2) / kTwoPiExact * 1e3, std::sqrt(upper2) / kTwoPiExact * 1e3};
}

double NotchMicroseconds(const ModeFrequencies& m) {
    const double beat = m.upperKilohertz - m.lowerKilohertz;
    // NaN modes from ModesOf land here too, so an unsolvable pair reports an infinite notch, not
    // NaN.
    if (!(beat > 0)) return std::numeric_limits<double>::infinity();
    return 1e3 / (2.0 * beat);
}

double NotchHalfCycles(const ModeFrequencies& m) {
    // Microseconds times kilohertz is 1e-3 cycles: modes of 100 and 125 kHz give 20 us and 4.5
    // half-cycles.
    return NotchMicroseconds(m) * (m.lowerKilohertz + m.upperKilohertz) * 1e-3;
}

double MeasuredCoupling(double lowerKilohertz, double upperKilohertz) {
    const double x = upperKilohertz / lowerKilohertz;
    return (x * x - 1.0) / (x * x + 1.0);
}

std::vector<TransferRatio> CompleteTransferRatios(double lowestK, double highestK,
                                                  int32_t largestB) {
    std::vector<TransferRatio> ratios;
    for (int32_t b = 2; b <= largestB; ++b) {
        // Stepping down by two from b - 1 keeps b - a odd; common factors can still occur, as in 3
        // and 6.
        for (int32_t a = b - 1; a >= 1; a -= 2) {
            if (std::gcd(a, b) != 1) continue;
            const double a2 = static_cast<double>(a) * a;
            const double b2 = static_cast<double>(b) * b;
            const double k = (b2 - a2) / (b2 + a2);
            if (k >= lowestK && k <= highestK) ratios.push_back({a, b, k});
        }
    }
    std::sort(ratios.begin(), ratios.end(), [](const TransferRatio& x, const TransferRatio& y) {
        return x.k != y.k ? x.k > y.k : x.b < y.b;
    });
    return ratios;
}

}  // namespace tavro::resonator
