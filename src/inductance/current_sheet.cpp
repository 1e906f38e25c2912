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

}  // namespace tavro::inductance
