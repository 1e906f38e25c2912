#include "filament/secondary_chain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/winding_plan.h"

namespace tavro::filament {
namespace {

float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

TEST(SecondaryChain, StartsOnTheXAxisAtThePosition) {
    const WindingPlan plan = PlanSecondary(Cm(4.5f), 200);
    const float position = Cm(-2);
    SecondaryChainState chain = StartSecondaryChain(plan, position);
    EXPECT_EQ(chain.x, plan.startRadiusCm);
    EXPECT_EQ(chain.y, 0.0);
    EXPECT_EQ(chain.z, position);
    EXPECT_EQ(chain.angleDegrees, 0.0f);

    // The first piece is the chord from angle 0 to one step, rising by one
    // step's share of a turn's pitch (the program's degree is a little long,
    // hence the tolerance).
    const FilamentSegment first = NextSecondarySegment(chain, plan, Cm(20), 200, position);
    const double step = 360.0 / 44 * std::acos(-1.0) / 180.0;
    const double r = plan.startRadiusCm;
    EXPECT_NEAR(first.dx, r * std::cos(step) - r, 1e-7);
    EXPECT_NEAR(first.dy, r * std::sin(step), 1e-7);
    EXPECT_NEAR(first.dz, Cm(20) / 200.0 / 44, 1e-9);
    EXPECT_NEAR(first.mx, (r + r * std::cos(step)) / 2, 1e-7);
    EXPECT_NEAR(first.mz, position + first.dz / 2, 1e-9);
    EXPECT_EQ(chain.angleDegrees, plan.degreesPerSegment);
}

// The rise follows the 32-bit running angle, so the top point lies where the
// drifted angle says: 1,000 turns overshoot 360,000 degrees by about 148
// degrees, 25 turns fall short by about 0.1 degree.
TEST(SecondaryChain, TopPointFollowsTheDriftOfTheRunningAngle) {
    struct Row {
        const char* name;
        float turns;
        double driftDegrees;
        double tolerance;
    };
    const Row rows[] = {
        {"overshoot", 1000, 148.4, 0.1},
        {"shortfall", 25, -0.1, 0.01},
        {"worked example", 200, 4.8, 0.1},
    };
    const float height = Cm(20);
    const float position = Cm(1.5f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan = PlanSecondary(Cm(4.5f), row.turns);
        SecondaryChainState chain = StartSecondaryChain(plan, position);
        double rise = 0;
        for (int32_t j = 0; j < plan.segmentCount; ++j) {
            rise += NextSecondarySegment(chain, plan, height, row.turns, position).dz;
        }
        const double drift = chain.angleDegrees - 360.0 * row.turns;
        EXPECT_NEAR(drift, row.driftDegrees, row.tolerance);
        const double pitch = double{height} / row.turns;
        EXPECT_NEAR(chain.z - position, height + drift / 360.0 * pitch, 1e-6);
        EXPECT_NEAR(rise, chain.z - position, 1e-6);
        EXPECT_NEAR(std::hypot(chain.x, chain.y), plan.startRadiusCm, 1e-5);
    }
}

}  // namespace
}  // namespace tavro::filament
