#include "inductance/spiral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/printed.h"

namespace tavro::inductance {
namespace {

using testing::Printed;

struct SpiralCase {
    const char* name;
    float innerInches, outerInches, turns, wireInches;
    const char* printed;  // microhenries, as the report shows them
};

TEST(SpiralInductance, PrintsTheReportedValues) {
    const SpiralCase cases[] = {
        {"reference primary 6/20 in, 8 turns", 6.0f, 20.0f, 8.0f, 0.25f, "21.74"},
        // The correction starts at 4 turns: L0 = 6.35 there, 8.36 corrected.
        {"4 turns, corrected", 6.0f, 30.0f, 4.0f, 0.25f, "8.36"},
        // Below 4 turns the uncorrected L0 is the result.
        {"3.9 turns, uncorrected", 6.0f, 30.0f, 3.9f, 0.25f, "6.04"},
    };
    for (const SpiralCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(SpiralInductance(c.innerInches, c.outerInches, c.turns, c.wireInches)),
                  c.printed);
    }
}

// Wide spiral 6/30 in, 12 turns: mean radius 9, width 12, Wheeler's L0 about
// 57.2, wire term about -0.85 and turns term about 0.27 at pitch 1 in.
TEST(SpiralInductance, WideWindingUsesWheelerWithTheRoundWireCorrection) {
    const float L = SpiralInductance(6.0f, 30.0f, 12.0f, 0.25f);
    const double wheeler = 9.0 * 9.0 * 144.0 / (8.0 * 9.0 + 11.0 * 12.0);
    const double wireTerm = 2.3 * std::log10(1.7 * 0.25 / 1.0);
    const double turnsTerm = 0.336 * (1.0 - 2.5 / 12.0 + 3.8 / 144.0);
    EXPECT_NEAR(wheeler, 57.2, 0.05);
    EXPECT_NEAR(L, wheeler - 0.0319 * 12.0 * 9.0 * (wireTerm + turnsTerm), 1e-3);
    EXPECT_NEAR(L, 59.2, 0.05);
}

// A width of exactly a fifth of the mean radius (18/22 in: r = 10, c = 2)
// counts as narrow, because the 32-bit 0.2 lies slightly above 0.2: the
// logarithmic formula gives about 102 where Wheeler's would give 98.
TEST(SpiralInductance, WidthOfExactlyAFifthOfTheMeanRadiusIsNarrow) {
    const float L = SpiralInductance(18.0f, 22.0f, 10.0f, 0.1f);
    const double narrow = (std::log10(40.0) - 0.21710812) * 10.0 * 100.0 * 0.07353479;
    const double correction =
        0.0319 * 10.0 * 10.0 * (2.3 * std::log10(1.7 * 0.1 / 0.2) + 0.336 * (1.0 - 0.25 + 0.038));
    EXPECT_NEAR(narrow, 101.8, 0.05);
    EXPECT_LT(L, narrow);
    EXPECT_NEAR(L, narrow - correction, 1e-3);
}

TEST(SpiralInductance, WidthAboveAFifthOfTheMeanRadiusIsWide) {
    const float L = SpiralInductance(17.5f, 22.5f, 10.0f, 0.1f);
    const double wheeler = 10.0 * 10.0 * 100.0 / (80.0 + 11.0 * 2.5);
    EXPECT_NEAR(wheeler, 93.0, 0.05);
    EXPECT_NEAR(L, 93.4, 0.05);
}

// The wire and turns terms are worked out before the test on the turns, so
// impossible windings give no finite value even when no correction applies.
TEST(SpiralInductance, DegenerateWindingsGiveNoFiniteValue) {
    struct Degenerate {
        const char* name;
        float innerInches, outerInches, turns, wireInches;
    };
    const Degenerate cases[] = {
        {"equal diameters", 20.0f, 20.0f, 8.0f, 0.25f},
        {"equal diameters, under 4 turns", 20.0f, 20.0f, 3.0f, 0.25f},
        {"outer below inner", 20.0f, 6.0f, 8.0f, 0.25f},
        {"zero wire diameter", 6.0f, 20.0f, 8.0f, 0.0f},
        {"negative wire diameter", 6.0f, 20.0f, 8.0f, -0.25f},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(
            std::isfinite(SpiralInductance(c.innerInches, c.outerInches, c.turns, c.wireInches)));
    }
}

}  // namespace
}  // namespace tavro::inductance
