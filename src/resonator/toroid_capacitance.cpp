#include "resonator/toroid_capacitance.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "common/precision.h"
#include "common/units.h"

namespace tavro::resonator {
namespace {

constexpr float kThinTorus = 0.25f;  // circle diameter over outside diameter
constexpr float kRingLogScale = 8.0f;
constexpr float kRingScale = 1.8f;         // picofarads per centimetre
constexpr float kFatOutsideScale = 0.37f;  // picofarads per centimetre
constexpr float kFatCircleScale = 0.23f;   // picofarads per centimetre

constexpr double kEpsilon0PfPerCm = kVacuumPermittivityFaradsPerMetre * 1e10;
// Terms of the series stop once the rest is below exp(-37) (1e-16) of it.
constexpr double kSeriesDepth = 37.0;
constexpr double kMostTerms = 1e6;

// The arithmetic-geometric mean of a and b (0 < b <= a or 0 < a <= b); it
// doubles its correct digits at every step.
double ArithmeticGeometricMean(double a, double b) {
    for (int32_t step = 0; step < 64 && std::fabs(a - b) > 4e-16 * a; ++step) {
        const double mean = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = mean;
    }
    return 0.5 * (a + b);
}

// Q(-1/2)/P(-1/2) + 2 sum Q(n-1/2)/P(n-1/2) at z = cosh(eta0), from z - 1 and
// z + 1 (each worked out from the torus's dimensions without cancellation).
//
// The functions of degree -1/2 are complete elliptic integrals, and those by
// the arithmetic-geometric mean: with alpha = sqrt(2 / (z + 1)) and
// beta = sqrt((z - 1) / (z + 1)) (alpha^2 + beta^2 = 1),
//   P(-1/2) = (2/pi) alpha K(beta) = alpha / AGM(1, alpha),
//   Q(-1/2) = alpha K(alpha) = pi alpha / (2 AGM(1, beta)).
// Q is the recurrence's minimal solution, so its ratios r(n) = Q(n-1/2) /
// Q(n-3/2) come from the recurrence run backward (Miller's algorithm), started
// far enough out that the error of the start, which shrinks as
// exp(-2 (start - n) eta0), is gone by the last term used. P follows from the
// Wronskian P(n-1/2) Q(n-3/2) - P(n-3/2) Q(n-1/2) = 1 / (n - 1/2):
//   P(n-1/2) = 1 / ((n - 1/2) Q(n-3/2)) + P(n-3/2) r(n),
// a sum of positive terms, where the forward recurrence would subtract.
std::optional<double> ToroidalHarmonicSum(double zMinusOne, double zPlusOne) {
    const double z = 1.0 + zMinusOne;
    const double eta = std::log1p(zMinusOne + std::sqrt(zMinusOne * (zMinusOne + 2.0)));
    // Each term is about exp(-2 eta) times the one before; the rest after the
    // last term is then that term over 1 - exp(-2 eta), about 1 / (2 eta).
    const double terms =
        std::ceil((kSeriesDepth + std::log1p(1.0 / (2.0 * eta))) / (2.0 * eta)) + 1.0;
    if (!(terms <= kMostTerms)) return std::nullopt;
    const auto count = static_cast<size_t>(terms);
    const auto start = static_cast<size_t>(terms + std::ceil(kSeriesDepth / (2.0 * eta)) + 1.0);

    std::vector<double> ratio(count);  // ratio[n] = r(n) for n = 1 .. count - 1
    double r = 0.0;
    for (size_t n = start; n >= 1; --n) {
        const auto degree = static_cast<double>(n);
        r = (degree - 0.5) / (2.0 * degree * z - (degree + 0.5) * r);
        if (n < count) ratio[n] = r;
    }

    const double alpha = std::sqrt(2.0 / zPlusOne);
    const double beta = std::sqrt(zMinusOne / zPlusOne);
    double q = kPi * alpha / (2.0 * ArithmeticGeometricMean(1.0, beta));
    double p = alpha / ArithmeticGeometricMean(1.0, alpha);
    double sum = q / p;
    for (size_t n = 1; n < count; ++n) {
        p = 1.0 / ((static_cast<double>(n) - 0.5) * q) + p * ratio[n];
        q = q * ratio[n];
        sum += 2.0 * q / p;
    }
    return sum;
}

}  // namespace

double ToroidFormulaCapacitance(double outsideDiameterCm, double circleDiameterCm) {
    if (circleDiameterCm / outsideDiameterCm < kThinTorus) {
        const double centreCircleCm = outsideDiameterCm - circleDiameterCm;
        return kRingScale * centreCircleCm /
               std::log(kRingLogScale * centreCircleCm / circleDiameterCm);
    }
    return double{kFatOutsideScale} * Store32(outsideDiameterCm) +
           double{kFatCircleScale} * Store32(circleDiameterCm);
}

double ToroidFormulaCapacitanceInches(float outsideDiameterInches, float circleDiameterInches) {
    return ToroidFormulaCapacitance(double{outsideDiameterInches} * kCmPerInch,
                                    double{circleDiameterInches} * kCmPerInch);
}

std::optional<double> IsolatedTorusCapacitance(double outsideDiameterInches,
                                               double circleDiameterInches) {
    const double od = outsideDiameterInches;
    const double d = circleDiameterInches;
    if (!(d > 0.0) || !std::isfinite(od) || !(2.0 * d < od)) return std::nullopt;
    // cosh(eta0) = R / a = (OD - d) / d.
    const double zMinusOne = (od - 2.0 * d) / d;
    const double zPlusOne = od / d;
    const std::optional<double> sum = ToroidalHarmonicSum(zMinusOne, zPlusOne);
    if (!sum) return std::nullopt;
    const double tubeRadiusCm = d / 2.0 * kCmPerInchExact;
    const double focalCm = tubeRadiusCm * std::sqrt(zMinusOne * zPlusOne);  // a sinh(eta0)
    return 8.0 * kEpsilon0PfPerCm * focalCm * *sum;
}

}  // namespace tavro::resonator
