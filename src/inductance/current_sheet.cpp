#include "inductance/current_sheet.h"

#include <cmath>

#include "common/complete_elliptic.h"
#include "common/units.h"

namespace tavro::inductance {
namespace {

// (K(k) - E(k)) / k^2 from the power series of K and E, (pi/2) sum over
// n >= 1 of c_n 2n / (2n - 1) k^(2n-2), c_n = ((2n-1)!! / (2n)!!)^2: for small k,
// where the difference of the two integrals loses its digits.
double EllipticDifferenceOverK2(double k) {
    const double k2 = k * k;
    double c = 1.0;
    double power = 1.0;  // k^(2n-2)
    double sum = 0.0;
    for (int n = 1; n < 200; ++n) {
        const double ratio = (2.0 * n - 1.0) / (2.0 * n);
        c *= ratio * ratio;
        const double term = c * 2.0 * n / (2.0 * n - 1.0) * power;
        sum += term;
        if (term < 1e-18 * sum) break;
        power *= k2;
    }
    return kPi / 2.0 * sum;
}

}  // namespace

double NagaokaCoefficient(double diameterOverLength) {
    const double x = diameterOverLength;  // 2a / l
    const double root = std::sqrt(1.0 + x * x);
    const double k = x / root;
    const double kp = 1.0 / root;
    const double E = CompleteEllipticE(k);
    const double differenceOverK2 =
        k < 0.3 ? EllipticDifferenceOverK2(k) : (CompleteEllipticK(k) - E) / (k * k);
    return 4.0 / (3.0 * kPi * kp) * (kp * kp * differenceOverK2 + E - k);
}

double CurrentSheetInductance(double diameterInches, double lengthInches, double turns) {
    const double a = diameterInches / 2.0 * kMetresPerInchExact;
    const double l = lengthInches * kMetresPerInchExact;
    const double henries = kMu0HenriesPerMetre * kPi * a * a * turns * turns / l *
                           NagaokaCoefficient(diameterInches / lengthInches);
    return henries * 1e6;
}

std::vector<double> CurrentSheetBandShares(double diameterOverLength, int32_t bands) {
    // A sheet of a fraction x of the length, in shares of the whole one's
    // inductance (the turns per length held): x kN(D / (x l)) / kN(D / l).
    const double whole = NagaokaCoefficient(diameterOverLength);
    const auto sheet = [&](int32_t b) {
        if (b == 0) return 0.0;
        const double x = static_cast<double>(b) / bands;
        return x * NagaokaCoefficient(diameterOverLength / x) / whole;
    };
    std::vector<double> shares(static_cast<size_t>(bands));
    for (int32_t d = 0; d < bands; ++d) {
        shares[static_cast<size_t>(d)] =
            d == 0 ? sheet(1) : 0.5 * (sheet(d + 1) + sheet(d - 1) - 2.0 * sheet(d));
    }
    return shares;
}

}  // namespace tavro::inductance
