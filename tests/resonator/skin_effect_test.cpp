/*
 * Checks the skin-effect ratio, read from a table by the abscissa x, and the resistance derived
 * from it. SkinEffectRatio interpolates linearly between rows and switches to an asymptote above
 * the last row at 100. SkinResistance works out x from the frequency and the wire's diameter, then
 * scales the DC resistance by the ratio.
 */
#include "resonator/skin_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "resonator/wire_gauge.h"

namespace tavro::resonator {
namespace {

TEST(SkinEffectTable, AbscissaeAscendWithoutARowAtElevenAndAHalf) {
    for (size_t i = 0; i + 1 < SkinEffectTable.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(SkinEffectTable[i].x, SkinEffectTable[i + 1].x);
        EXPECT_NE(SkinEffectTable[i].x, 11.5f);
    }
    EXPECT_EQ(SkinEffectTable.front().x, 0.0f);
    EXPECT_EQ(SkinEffectTable[57].x, 10.5f);  // row 58
    EXPECT_EQ(SkinEffectTable[59].x, 12.0f);  // row 60
    EXPECT_EQ(SkinEffectTable.back().x, 100.0f);
}

TEST(SkinEffectRatio, EveryRowGivesItsOwnRatio) {
    for (const SkinEffectRow& row : SkinEffectTable) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(SkinEffectRatio(row.x), row.ratio);
    }
}

TEST(SkinEffectRatio, BetweenAndBeyondTheRows) {
    struct Case {
        const char* name;
        float x;
        double ratio;
        double tolerance;
    };
    // A tolerance of 0.0 demands exactly 1.0 at and below zero. Beyond 100 the ratio is x / (2
    // sqrt 2), so 150 gives 53.03.
    const Case cases[] = {
        {"zero", 0.0f, 1.0, 0.0},
        {"negative", -3.0f, 1.0, 0.0},
        {"three fifths of the way to row 2", 0.3f, 1.0 + 0.6 * 0.0003, 1e-6},
        {"between 11 and 12 (no row at 11.5)", 11.2f, 4.151 + 0.2 * (4.504 - 4.151), 1e-5},
        {"halfway between 60 and 70", 65.0f, (21.47 + 25.0) / 2, 1e-5},
        {"just above 100: the asymptote", 100.001f, 100.001 / (2 * std::sqrt(2.0)), 1e-5},
        {"150: the asymptote", 150.0f, 150.0 / (2 * std::sqrt(2.0)), 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SkinEffectRatio(c.x), c.ratio, c.tolerance);
    }
    EXPECT_NEAR(SkinEffectRatio(11.2f), 4.22, 0.005);
    EXPECT_NEAR(SkinEffectRatio(150.0f), 53.0, 0.05);
}

// Gauge 25 (about 18 thousandths of an inch), 35.0 ohms DC at 395 kHz:
// x about 3.06, between the rows for 3.0 and 3.2, ratio about 1.337 and a
// skin resistance of 46.8 ohms (which, times a proximity factor of 2.62, makes
// the Rac of about 123 ohms below).
TEST(SkinResistance, WorkedExample) {
    const float gauge25 = GaugeDiameter(25);
    // Recomputes x in double from the radius in centimetres, half the diameter in inches times
    // 2.54, so the expected resistance does not depend on SkinResistance itself.
    const double radiusCm = gauge25 * 2.54 / 2;
    const double x = std::sqrt(395e3) * radiusCm * 0.2142;
    EXPECT_NEAR(x, 3.06, 0.005);
    const float R = SkinResistance(35.0f, 395e3f, gauge25);
    EXPECT_NEAR(R, 35.0 * (1.318 + (x - 3.0) / 0.2 * (1.385 - 1.318)), 1e-3);
    EXPECT_NEAR(R, 46.8, 0.05);
}

// Zero frequency makes x zero, where the ratio is exactly 1, so the DC resistance must come back
// unchanged to the bit.
TEST(SkinResistance, DirectCurrentHasNoSkinEffect) {
    EXPECT_EQ(SkinResistance(35.0f, 0.0f, 0.0179f), 35.0f);
}

}  // namespace
}  // namespace tavro::resonator
