#pragma once
// The complete elliptic integrals of the first and second kind, K(k) and
// E(k), of modulus k (0 <= k < 1). The C++ library's special functions where
// it has them; otherwise (the WebAssembly build's library) the arithmetic-
// geometric mean, which converges to the last bits in a few steps.

#include <cmath>
#include <numbers>
#include <version>

namespace tavro::inductance {

#if defined(__cpp_lib_math_special_functions)
inline double CompleteEllipticK(double k) { return std::comp_ellint_1(k); }
inline double CompleteEllipticE(double k) { return std::comp_ellint_2(k); }
#else
// a_{n+1} = (a_n + b_n) / 2, b_{n+1} = sqrt(a_n b_n), c_{n+1} = (a_n - b_n) / 2,
// from a_0 = 1, b_0 = sqrt(1 - k^2), c_0 = k: K = pi / (2 a_N) and
// E = K (1 - sum over n >= 0 of 2^(n-1) c_n^2).
struct EllipticPair {
    double K;
    double E;
};
inline EllipticPair CompleteElliptic(double k) {
    double a = 1.0;
    double b = std::sqrt(1.0 - k * k);
    double c = k;
    double power = 0.5;  // 2^(n-1)
    double sum = power * c * c;
    for (int n = 0; n < 64 && std::fabs(c) > 1e-17 * a; ++n) {
        const double next = (a + b) / 2.0;
        c = (a - b) / 2.0;
        b = std::sqrt(a * b);
        a = next;
        power *= 2.0;
        sum += power * c * c;
    }
    const double K = std::numbers::pi / (2.0 * a);
    return {K, K * (1.0 - sum)};
}
inline double CompleteEllipticK(double k) { return CompleteElliptic(k).K; }
inline double CompleteEllipticE(double k) { return CompleteElliptic(k).E; }
#endif

}  // namespace tavro::inductance
