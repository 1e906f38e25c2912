#include "inductance/spiral.h"

#include <cmath>

#include "common/precision.h"

namespace tavro::inductance {
namespace {

// As a 32-bit real this lies slightly above 0.2, and the product with the mean
// radius is compared unrounded: a winding whose width is exactly a fifth of
// its mean radius counts as narrow.
constexpr float kNarrowRatio = 0.2f;
constexpr float kNarrowOffset = 0.21710812f;
constexpr float kNarrowScale = 0.07353479f;  // microhenries per inch
constexpr float kWireTermRatio = 1.7f;
constexpr float kWireTermScale = 2.3f;
constexpr float kTurnsTermLinear = 2.5f;
constexpr float kTurnsTermSquare = 3.8f;
constexpr float kTurnsTermScale = 0.336f;
constexpr float kLeastCorrectedTurns = 4.0f;
constexpr float kCorrectionScale = 0.0319f;  // microhenries per inch

}  // namespace

float SpiralInductance(float innerDiameterInches, float outerDiameterInches, float turns,
                       float wireDiameterInches) {
    const double n = turns;
    const float meanRadius = Store32((double{innerDiameterInches} + outerDiameterInches) / 4.0);
    const float width =
        Store32(double{outerDiameterInches} / 2.0 - double{innerDiameterInches} / 2.0);
    const double r = meanRadius;

    float base = 0;  // microhenries
    if (double{kNarrowRatio} * r > width) {
        base = Store32(((std::log10(r * 8.0 / width) - kNarrowOffset) * r * n * n) * kNarrowScale);
    } else {
        base = Store32(((r * n) / (r * 8.0 + double{width} * 11.0)) * r * n);
    }

    const float pitch = Store32(width / n);  // inches per turn, radially
    const float wireTerm =
        Store32(std::log10((double{wireDiameterInches} * kWireTermRatio) / pitch) * kWireTermScale);
    const float turnsTerm =
        Store32(((1.0 - kTurnsTermLinear / n) + kTurnsTermSquare / (n * n)) * kTurnsTermScale);

    if (turns < kLeastCorrectedTurns) return base;
    return Store32(base - (double{wireTerm} + turnsTerm) * n * r * kCorrectionScale);
}

}  // namespace tavro::inductance
