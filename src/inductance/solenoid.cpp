#include "inductance/solenoid.h"

#include <cmath>

#include "common/precision.h"
#include "common/units.h"

namespace tavro::inductance {
namespace {

constexpr float kMicrohenriesPerHenry = 1000000.0f;

// Both correction polynomials are fitted on 0..1 only: note an argument that
// lies outside (or is not a number) and carry on.
void CheckRange(float x, OutOfRangeArguments* outOfRange) {
    if ((x < 0.0f || x > 1.0f || std::isnan(x)) && outOfRange != nullptr) {
        outOfRange->push_back(x);
    }
}

}  // namespace

float SolenoidF1(float x, OutOfRangeArguments* outOfRange) {
    CheckRange(x, outOfRange);
    const double xx = x;
    const double numerator = (xx * x * 0.017108f + xx * 0.383901f) + 1.0;
    const double denominator = xx * 0.258952f + 1.0;
    return Store32(numerator / denominator);
}

float SolenoidF2(float x, OutOfRangeArguments* outOfRange) {
    CheckRange(x, outOfRange);
    const double xx = x;
    return Store32((xx * x * 0.002029f - xx * x * x * 0.000801f) + xx * 0.093842f);
}

float SolenoidInductance(float diameterInches, float heightInches, float turns,
                         OutOfRangeArguments* outOfRange) {
    const float a = Store32((double{diameterInches} / 2.0) * kMetresPerInch);  // radius, m
    const float b = Store32(double{heightInches} * kMetresPerInch);            // length, m
    const double n = turns;

    double henries = 0;
    if (2.0 * a <= b) {
        // Long coil: x = (D/H)^2; the bracket approximates Nagaoka's
        // coefficient, F1 - (4 / 3 pi)(D/H).
        const float x = Store32((double{a} * a * 4.0) / (double{b} * b));
        const float f1 = SolenoidF1(x, outOfRange);
        const double bracket = f1 - (double{a} * 8.0) / (double{b} * kThreePi32);
        henries = (double{a} * a * kMu0HenriesPerMetre32 * n * n * kPi32 / b) * bracket;
    } else {
        // Short coil: x = (H/D)^2, with the logarithm of 8a/b = 4D/H.
        const float x = Store32((double{b} * b) / (double{a} * a * 4.0));
        const float f1 = SolenoidF1(x, outOfRange);
        const double lambda = std::log(double{a} * 8.0 / b);
        const float f2 = SolenoidF2(x, outOfRange);
        henries = ((lambda - 0.5) * f1 + f2) * kMu0HenriesPerMetre32 * a * n * n;
    }
    const float storedHenries = Store32(henries);
    return Store32(double{kMicrohenriesPerHenry} * storedHenries);
}

}  // namespace tavro::inductance
