#include "inductance/current_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tavro::inductance {
namespace {

// Nagaoka's coefficient as tabulated (Nagaoka 1909; the table reprinted in
// Grover, Inductance Calculations), four decimals.
TEST(NagaokaCoefficient, MatchesTheTabulatedValues) {
    const struct {
        double diameterOverLength;
        double coefficient;
    } rows[] = {{0.0, 1.0}, {0.1, 0.9588}, {0.5, 0.8181}, {1.0, 0.6884}, {2.0, 0.5255}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.diameterOverLength);
        EXPECT_NEAR(NagaokaCoefficient(row.diameterOverLength), row.coefficient, 6e-5);
    }
    // Long coils: 1 - 4x / (3 pi) + x^2 / 8 - x^4 / 64 ...; and the series for
    // (K - E) / k^2 meets the closed form at k = 0.3 without a step.
    EXPECT_NEAR(NagaokaCoefficient(1e-3), 1.0 - 4e-3 / (3.0 * std::numbers::pi) + 1e-6 / 8.0,
                1e-13);
    const double x = 0.3 / std::sqrt(1.0 - 0.09);
    EXPECT_NEAR(NagaokaCoefficient(x * (1.0 - 1e-12)) / NagaokaCoefficient(x * (1.0 + 1e-12)), 1.0,
                1e-11);
}

// A 4 in x 4 in coil of 100 turns: mu0 pi a^2 N^2 / l x 0.688423.
TEST(CurrentSheetInductance, IsTheLongCoilValueTimesNagaokasCoefficient) {
    const double a = 2.0 * 0.0254;
    const double l = 4.0 * 0.0254;
    const double expected =
        4e-7 * std::numbers::pi * std::numbers::pi * a * a * 100.0 * 100.0 / l * 0.688423 * 1e6;
    EXPECT_NEAR(CurrentSheetInductance(4.0, 4.0, 100.0) / expected, 1.0, 1e-6);
}

}  // namespace
}  // namespace tavro::inductance
