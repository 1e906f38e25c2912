#include "resonator/proximity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "resonator/skin_effect.h"
#include "resonator/wire_gauge.h"

namespace tavro::resonator {
namespace {

// The factor for a shape q = H/D and a spacing s = d/p, with D = p = 1 in so
// that both ratios arrive unchanged.
float Factor(float q, float s) { return ProximityFactor(q, 1.0f, s, 1.0f); }

TEST(ProximityGrid, AxesAreOrdered) {
    const auto& rows = ProximityGrid.lengthOverDiameter;
    const auto& columns = ProximityGrid.wireOverPitch;
    for (size_t j = 0; j + 1 < rows.size(); ++j) EXPECT_LT(rows[j], rows[j + 1]);
    for (size_t k = 0; k + 1 < columns.size(); ++k) EXPECT_GT(columns[k], columns[k + 1]);
}

TEST(ProximityFactor, EveryGridPointGivesItsOwnFactor) {
    const auto& rows = ProximityGrid.lengthOverDiameter;
    const auto& columns = ProximityGrid.wireOverPitch;
    for (size_t j = 0; j < rows.size(); ++j) {
        for (size_t k = 0; k < columns.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "l/D " << rows[j] << ", d/p " << columns[k]);
            EXPECT_EQ(Factor(rows[j], columns[k]), ProximityGrid.factor[j][k]);
        }
    }
}

TEST(ProximityFactor, InterpolatesAndClamps) {
    struct Case {
        const char* name;
        float q, s;
        double factor;
    };
    const Case cases[] = {
        {"touching turns halfway between the first two rows", 0.1f, 1.0f, 5.38},
        {"coil longer than ten diameters", 12.0f, 0.5f, 1.83},
        {"wire thicker than the pitch", 0.1f, 1.3f, 5.38},
        {"halfway between columns 0.6 and 0.5 on row 2", 2.0f, 0.55f, (1.98 + 1.74) / 2},
        {"a quarter of the way from row 4 to row 6, column 0.3", 4.5f, 0.3f,
         1.32 * 0.75 + 1.34 * 0.25},
        {"between 0.9 and 1.0 on row 0", 0.0f, 0.95f, (5.31 + 3.73) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Factor(c.q, c.s), c.factor, 2e-6);
    }
    EXPECT_EQ(Factor(0.3f, 1.3f), Factor(0.3f, 1.0f));
    EXPECT_EQ(Factor(12.0f, 0.45f), Factor(10.0f, 0.45f));
}

TEST(ProximityFactor, WidelySpacedTurnsGiveExactlyOne) {
    EXPECT_EQ(Factor(0.0f, 0.0999f), 1.0f);
    EXPECT_EQ(Factor(5.0f, 0.05f), 1.0f);
    EXPECT_EQ(Factor(-1.0f, 0.05f), 1.0f);  // the shape is not even looked at
}

TEST(ProximityFactor, ShapesOffTheGridGiveNaN) {
    EXPECT_TRUE(std::isnan(Factor(-0.5f, 0.5f)));                      // negative l/D
    EXPECT_TRUE(std::isnan(ProximityFactor(0.0f, 0.0f, 0.5f, 1.0f)));  // 0 / 0
    EXPECT_TRUE(std::isnan(ProximityFactor(20.0f, 4.5f, 0.0f, 0.0f)));
}

// H = 20 in, D = 4.5 in, gauge 25 wire as entered, 900 turns: s about 0.81,
// q about 4.44 (row for 4, column for 0.8), factor about 2.62; with 35.0 ohms
// DC at 395 kHz, Rac about 123 ohms.
TEST(AcResistance, WorkedExample) {
    const float wire = GaugeDiameter(25);
    const float pitch = static_cast<float>(20.0 / 900.0);
    const float factor = ProximityFactor(20.0f, 4.5f, wire, pitch);
    EXPECT_NEAR(factor, 2.62, 0.005);
    const float Rac = AcResistance(35.0f, 395e3f, wire, 20.0f, 4.5f, wire, pitch);
    EXPECT_EQ(Rac, static_cast<float>(double{SkinResistance(35.0f, 395e3f, wire)} * factor));
    EXPECT_NEAR(Rac, 123.0, 0.5);
}

}  // namespace
}  // namespace tavro::resonator
