#include "common/complete_elliptic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavro::inductance {
namespace {

// How many representable doubles lie between a and b.
double UnitsApart(double a, double b) {
    const double ulp =
        std::nextafter(std::fabs(b), std::numeric_limits<double>::infinity()) - std::fabs(b);
    return std::fabs(a - b) / ulp;
}

// Values from the integrals' definitions for the modulus k as the double it
// is (parameter m = k^2 exactly), evaluated to 50 digits once by an
// independent arbitrary-precision calculation (mpmath's ellipk and ellipe)
// and rounded to double: from 0 to within one step of 1, where 1 - k^2 in
// double would have lost most of k'^2 (0.99999180367978868 is where the C
// library's E strayed by 1.2e-12 of itself). On 6,000 further moduli, a third
// of them within 1e-3 of 1 and a third below 1e-3, the same calculation found
// K within 3.9 and E within 3.4 units in the last place.
TEST(CompleteEllipticIntegrals, AreWithinAFewUnitsInTheLastPlace) {
    struct Case {
        double k, K, E;
    };
    for (const Case& c : {Case{0.0, 1.5707963267948966, 1.5707963267948966},
                          Case{1e-08, 1.5707963267948966, 1.5707963267948966},
                          Case{0.001, 1.5707967194941992, 1.5707959340957414},
                          Case{0.1, 1.574745561517356, 1.5668619420216683},
                          Case{0.3, 1.6080486199305128, 1.5348334649232491},
                          Case{0.5, 1.685750354812596, 1.4674622093394272},
                          Case{0.7, 1.8456939983747234, 1.3556611355719554},
                          Case{0.9, 2.2805491384227703, 1.1716970527816142},
                          Case{0.99, 3.356600523361192, 1.028475809028804},
                          Case{0.99999180367978868, 6.895659610865611, 1.0000524207541224},
                          Case{0.999999, 7.947479773547967, 1.0000074474777243},
                          Case{1 - 0x1p-40, 14.902664382045375, 1.000000000013099},
                          Case{1 - 0x1p-52, 19.061547465398498, 1.0000000000000042}}) {
        SCOPED_TRACE(c.k);
        EXPECT_LE(UnitsApart(CompleteEllipticK(c.k), c.K), 4);
        EXPECT_LE(UnitsApart(CompleteEllipticE(c.k), c.E), 4);
    }
    EXPECT_EQ(CompleteEllipticK(1.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(CompleteEllipticE(1.0), 1.0);
}

}  // namespace
}  // namespace tavro::inductance
