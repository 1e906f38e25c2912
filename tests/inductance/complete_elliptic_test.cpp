#include "common/complete_elliptic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <version>

namespace tavro::inductance {
namespace {

#if defined(__cpp_lib_math_special_functions)
// The WebAssembly build computes K and E by Carlson's integrals; here, where
// the library's own functions are at hand, they are checked against them:
// K bit for bit; E differs in the last bits for about two moduli in three,
// by as much as 1.2e-12 of its value close to k = 1, where the library's E
// strays from the true value (KnownValues below holds Carlson's E to it).
TEST(CarlsonEllipticIntegrals, MatchTheLibrarysK_BitForBitAndItsE_Closely) {
    std::mt19937_64 random(20261223);
    int32_t differentK = 0;
    for (int32_t i = 0; i < 200000; ++i) {
        double k = static_cast<double>(random() >> 11) * 0x1p-53;
        if (i % 3 == 0) {
            k = 1.0 - k * 1e-3;  // close to 1, where the loops nearly touch
        }
        if (carlson::K(k) != std::comp_ellint_1(k)) {
            ++differentK;
        }
        EXPECT_NEAR(carlson::E(k), std::comp_ellint_2(k), 2e-12 * std::comp_ellint_2(k)) << k;
    }
    EXPECT_EQ(differentK, 0);
}
#endif

// Values from the integrals' definitions, evaluated to 40 digits once by an
// independent arbitrary-precision calculation (mpmath's ellipk and ellipe of
// the parameter 1 - c, c the double 1.0 - k * k as computed here), rounded to
// double. The first modulus is where the library's E strays most.
TEST(CarlsonEllipticIntegrals, KnownValues) {
    struct Case {
        double k, K, E;
    };
    for (const Case& c : {Case{0.99999180367978868, 6.895659610866868, 1.0000524207541224},
                          Case{0.0, 1.5707963267948966, 1.5707963267948966},
                          Case{0.5, 1.685750354812596, 1.4674622093394272},
                          Case{0.9, 2.2805491384227703, 1.1716970527816142},
                          Case{0.99, 3.3566005233611915, 1.028475809028804}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(carlson::K(c.k), c.K, 2e-15 * c.K);
        EXPECT_NEAR(carlson::E(c.k), c.E, 2e-15 * c.E);
    }
}

}  // namespace
}  // namespace tavro::inductance
