#pragma once
// The complete elliptic integrals of the first and second kind, K(k) and
// E(k), of modulus k (0 <= k <= 1), by Carlson's symmetric integrals, computed
// below from additions, multiplications, divisions and square roots alone, so
// that every build (the native program's and the WebAssembly page's) gives
// the same bits. Within 4 units in the last place of the true values
// (tests/inductance/complete_elliptic_test.cpp).

#include <cmath>
#include <limits>

namespace tavro {

// Carlson's symmetric integrals: K = R_F(0, k'^2, 1) and
// E = k'^2 (R_D(0, k'^2, 1) + R_D(0, 1, k'^2)) / 3, with k'^2 = (1 - k)(1 + k)
// (1 - k^2 itself would lose the digits of k'^2 close to k = 1, and the usual
// E = R_F - k^2 R_D / 3 would lose them to cancellation), each by duplication:
// a step replaces (x, y, z) by ((x + l)/4, (y + l)/4, (z + l)/4) with
// l = sqrt(x y) + sqrt(y z) + sqrt(z x), until the three lie so close to
// their mean that a short series in their deviations from it gives the
// integral to the last bits.
namespace carlson {

inline double Largest(double a, double b, double c) {
    const double ab = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    return ab > std::fabs(c) ? ab : std::fabs(c);
}

// One duplication step, which keeps R_F and R_D's remainder; returns l.
inline double Duplicate(double& x, double& y, double& z) {
    const double rx = std::sqrt(x);
    const double ry = std::sqrt(y);
    const double rz = std::sqrt(z);
    const double lambda = rx * (ry + rz) + ry * rz;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
    return lambda;
}

// R_F = (1 + (E2/24 - 1/10 - 3 E3/44) E2 + E3/14) / sqrt(m), m the mean,
// X = 1 - x/m, ..., E2 = XY - Z^2, E3 = XYZ.
// Arguments that are not finite and at least 0 give NaN, and two zeros
// infinity (the integral diverges): the duplication would never end on them.
inline bool Admitted(double x, double y, double z) {
    return x >= 0.0 && y >= 0.0 && z >= 0.0 && std::isfinite(x + y + z);
}

inline double RF(double x, double y, double z) {
    constexpr double kTolerance = 0.0024607833005759251;  // eps^(1/6)
    if (!Admitted(x, y, z)) return std::numeric_limits<double>::quiet_NaN();
    if ((x == 0.0) + (y == 0.0) + (z == 0.0) >= 2) return std::numeric_limits<double>::infinity();
    double mean = 0, dx = 0, dy = 0, dz = 0;
    for (;;) {
        mean = (x + y + z) / 3.0;
        dx = 2.0 - (mean + x) / mean;
        dy = 2.0 - (mean + y) / mean;
        dz = 2.0 - (mean + z) / mean;
        if (Largest(dx, dy, dz) < kTolerance) {
            break;
        }
        Duplicate(x, y, z);
    }
    const double e2 = dx * dy - dz * dz;
    const double e3 = dx * dy * dz;
    const double s = 1.0 + ((1.0 / 24.0) * e2 - 0.1 - (3.0 / 44.0) * e3) * e2 + (1.0 / 14.0) * e3;
    return s / std::sqrt(mean);
}

// R_D(x, y, z) = R_J(x, y, z, z): the same duplication, the terms each step
// sheds summed, and the series in the deviations from m = (x + y + 3z)/5.
inline double RD(double x, double y, double z) {
    constexpr double kTolerance = 0.0015;  // below (eps/8)^(1/6)
    if (!Admitted(x, y, z)) return std::numeric_limits<double>::quiet_NaN();
    if (z == 0.0 || x + y == 0.0) return std::numeric_limits<double>::infinity();
    double mean = 0, dx = 0, dy = 0, dz = 0;
    double shed = 0.0;
    double power4 = 1.0;
    for (;;) {
        mean = (x + y + 3.0 * z) / 5.0;
        dx = (mean - x) / mean;
        dy = (mean - y) / mean;
        dz = (mean - z) / mean;
        if (Largest(dx, dy, dz) < kTolerance) {
            break;
        }
        const double rootZ = std::sqrt(z);
        const double zBefore = z;
        const double lambda = Duplicate(x, y, z);
        shed += power4 / (rootZ * (zBefore + lambda));
        power4 *= 0.25;
    }
    const double ea = dx * dy;
    const double eb = dz * dz;
    const double ec = ea - eb;
    const double ed = ea - 6.0 * eb;
    const double ef = ed + ec + ec;
    const double s1 =
        ed * (-(3.0 / 14.0) + 0.25 * (9.0 / 22.0) * ed - 1.5 * (3.0 / 26.0) * dz * ef);
    const double s2 = dz * ((1.0 / 6.0) * ef + dz * (-(9.0 / 22.0) * ec + dz * (3.0 / 26.0) * ea));
    return 3.0 * shed + power4 * (1.0 + s1 + s2) / (mean * std::sqrt(mean));
}

// k'^2 = 1 - k^2, to within two roundings of its own size.
inline double Complement2(double k) { return (1.0 - k) * (1.0 + k); }

}  // namespace carlson

// K(1) is infinite: two loops that coincide.
inline double CompleteEllipticK(double k) {
    const double c = carlson::Complement2(k);
    if (c == 0.0) return std::numeric_limits<double>::infinity();
    return carlson::RF(0.0, c, 1.0);
}

inline double CompleteEllipticE(double k) {
    const double c = carlson::Complement2(k);
    if (c == 0.0) return 1.0;
    return c * (carlson::RD(0.0, c, 1.0) + carlson::RD(0.0, 1.0, c)) / 3.0;
}

}  // namespace tavro
