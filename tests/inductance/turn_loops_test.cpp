#include "inductance/turn_loops.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filament/mutual_inductance_literal.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "filament/winding_plan.h"

namespace tavro::inductance {
namespace {

// A cone of 2.5 turns from 6 in to 16 in across and 5 in high: turn k sits at
// the share (k + 1/2) / 2.5 of the helix, the half turn at (2 + 1/4) / 2.5.
TEST(PrimaryTurnLoops, PlacesEachTurnHalfWayAlongTheHelix) {
    const std::vector<CoaxialLoop> loops = PrimaryTurnLoops(6.0, 16.0, 5.0, 2.5);
    ASSERT_EQ(loops.size(), 3u);
    const double shares[] = {0.2, 0.6, 0.9};
    const double weights[] = {1.0, 1.0, 0.5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(loops[i].radiusCm, (3.0 + 5.0 * shares[i]) * 2.54, 1e-12);
        EXPECT_NEAR(loops[i].heightCm, 5.0 * shares[i] * 2.54, 1e-12);
        EXPECT_EQ(loops[i].weight, weights[i]);
    }
    EXPECT_TRUE(PrimaryTurnLoops(6.0, 16.0, 5.0, 0.0).empty());
    EXPECT_TRUE(PrimaryTurnLoops(6.0, 16.0, 5.0, -3.0).empty());
}

TEST(SecondaryTurnLoops, RiseFromTheElevationAtOneRadius) {
    const std::vector<CoaxialLoop> loops = SecondaryTurnLoops(4.0, 10.0, 4.0, -1.0);
    ASSERT_EQ(loops.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(loops[i].radiusCm, 2.0 * 2.54, 1e-12);
        EXPECT_NEAR(loops[i].heightCm, (-1.0 + 2.5 * (static_cast<double>(i) + 0.5)) * 2.54, 1e-12);
    }
}

// The loops' M against the segment sum of the same coils, for a primary of
// each shape under a 200-turn secondary at two elevations: the two models of
// one pair of windings agree within 1 % (the polygons of straight pieces
// enclose a little less than their circles, so the sum comes out lower).
TEST(LoopsMutualInductance, AgreesWithTheSegmentSumForRealisticCoils) {
    struct Primary {
        const char* name;
        float innerInches, outerInches, heightInches, turns;
    };
    const Primary primaries[] = {
        {"flat spiral", 6.0f, 20.0f, 0.0f, 8.0f},
        {"inverted cone", 8.0f, 24.0f, 4.0f, 10.5f},
        {"solenoid", 12.0f, 12.0f, 4.0f, 6.0f},
    };
    const float diameter = 4.5f;
    const float height = 20.0f;
    const float turns = 200.0f;
    auto store = std::make_unique<filament::SegmentStore>();
    for (const Primary& p : primaries) {
        for (float elevation : {0.0f, 10.0f}) {
            SCOPED_TRACE(p.name);
            SCOPED_TRACE(elevation);
            const filament::WindingPlan primary = filament::PlanPrimary(
                p.innerInches * 2.54f, p.outerInches * 2.54f, p.heightInches * 2.54f, p.turns);
            const filament::WindingPlan secondary =
                filament::PlanSecondary(diameter * 2.54f, turns);
            filament::BuildPrimaryChain(primary, *store);
            const double segments = filament::SumMutualInductanceLiteral(
                primary, *store, secondary, height * 2.54f, turns, elevation * 2.54f);
            const double loops = LoopsMutualInductance(
                PrimaryTurnLoops(p.innerInches, p.outerInches, p.heightInches, p.turns),
                SecondaryTurnLoops(diameter, height, turns, elevation));
            EXPECT_NEAR(segments / loops, 1.0, 0.01);
            EXPECT_LT(segments, loops);
        }
    }
}

}  // namespace
}  // namespace tavro::inductance
