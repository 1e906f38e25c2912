/*
 * Checks wire lengths by converting inch dimensions to centimetres, planning the winding,
 * measuring it and comparing the result in feet as formatted text. The secondary is measured by
 * formula from its start radius, height and turns, while the primary is measured from its whole
 * plan.
 */
#include "filament/wire_length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/primary_chain.h"
#include "filament/winding_plan.h"
#include "report/format_fixed.h"

namespace tavro::filament {
namespace {

// The product is formed in double and then narrowed to float by Store32.
float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

// Pads to ten characters, so the expected strings must keep their leading spaces.
std::string Feet(float lengthCm) {
    return report::FormatFixed(report::V32(CentimetresToFeet(lengthCm)), 10, 2);
}

TEST(CentimetresToFeet, DividesByInchesThenByFeet) {
    // 30.48 / 2.54 = 12 inches, and 12 / 12 = 1 foot.
    EXPECT_FLOAT_EQ(CentimetresToFeet(30.48f), 1.0f);
    EXPECT_FLOAT_EQ(CentimetresToFeet(0), 0.0f);
}

// The ideal helix: sqrt((2 pi r)^2 + pitch^2) per turn over the real turns.
TEST(SecondaryWireLength, IdealHelixInFeetAsReported) {
    struct Row {
        const char* name;
        float diameterInches, heightInches, turns;
        const char* feet;
    };
    const Row rows[] = {
        {"worked example", 4.5f, 20, 200, "    235.63"},
        {"solenoid case", 4.5f, 20, 300, "    353.43"},
        {"cone case", 6.5f, 26, 1100, "   1871.87"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan = PlanSecondary(Cm(row.diameterInches), row.turns);
        EXPECT_EQ(Feet(SecondaryWireLength(plan.startRadiusCm, Cm(row.heightInches), row.turns)),
                  row.feet);
    }
    // Cross-check against the helix length worked out directly.
    const double r = 5.715;
    const double pitch = 50.8 / 200;
    EXPECT_NEAR(SecondaryWireLength(5.715f, 50.8f, 200),
                std::sqrt(std::pow(2 * std::acos(-1.0) * r, 2) + pitch * pitch) * 200, 0.02);
}

// The primary's length is its polygon's, measured while the chain is built.
TEST(PrimaryWireLength, PolygonInFeetAsReported) {
    struct Row {
        const char* name;
        float innerInches, outerInches, heightInches, turns;
        const char* feet;
    };
    const Row rows[] = {
        {"worked example spiral", 6, 20, 0, 8, "     27.18"},
        {"solenoid", 12, 12, 4, 6, "     18.84"},
        {"cone", 6, 30, 6, 12, "     56.46"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan =
            PlanPrimary(Cm(row.innerInches), Cm(row.outerInches), Cm(row.heightInches), row.turns);
        // Chords fall short of the arc: the solenoid's 50 pieces per turn give 18.84 ft, where a
        // true helix would give 18.85.
        EXPECT_EQ(Feet(PrimaryWireLength(plan)), row.feet);
    }
}

}  // namespace
}  // namespace tavro::filament
