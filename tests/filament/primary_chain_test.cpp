#include "filament/primary_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/winding_plan.h"

namespace tavro::filament {
namespace {

float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

struct Point {
    double x, y, z;
};

// Point i of the chain (0..N), rebuilt from the pieces: each piece runs from
// its midpoint minus half its direction to its midpoint plus half of it.
Point ChainPoint(const SegmentStore& store, int32_t i) {
    const auto k = static_cast<size_t>(i == 0 ? 0 : i - 1);
    const double half = i == 0 ? -0.5 : 0.5;
    return {store.mx[k] + half * store.dx[k], store.my[k] + half * store.dy[k],
            store.mz[k] + half * store.dz[k]};
}

double Radius(const Point& p) { return std::hypot(p.x, p.y); }
double AngleDegrees(const Point& p) { return std::atan2(p.y, p.x) * 180.0 / std::acos(-1.0); }

class PrimaryChainTest : public ::testing::Test {
protected:
    WindingPlan Build(float innerInches, float outerInches, float heightInches, float turns) {
        const WindingPlan plan =
            PlanPrimary(Cm(innerInches), Cm(outerInches), Cm(heightInches), turns);
        BuildPrimaryChain(plan, *store_);
        length_ = PrimaryWireLength(plan);
        return plan;
    }
    std::unique_ptr<SegmentStore> store_ = std::make_unique<SegmentStore>();
    float length_ = 0;  // cm
};

// Points 0 and 1 lie on the inner circle at height 0, so the first piece is a
// flat chord of it; the last point is at the outer radius and full height.
TEST_F(PrimaryChainTest, FirstPieceIsAnInnerChordAndLastPointReachesTheOuterTurn) {
    const WindingPlan plan = Build(6, 30, 6, 12);  // cone
    const Point p0 = ChainPoint(*store_, 0);
    EXPECT_DOUBLE_EQ(p0.x, 7.62f);
    EXPECT_NEAR(p0.y, 0.0, 1e-12);
    EXPECT_NEAR(p0.z, 0.0, 1e-12);
    const Point p1 = ChainPoint(*store_, 1);
    EXPECT_NEAR(Radius(p1), 7.62, 1e-5);
    EXPECT_NEAR(AngleDegrees(p1), 7.2, 1e-5);
    EXPECT_EQ(store_->dz[0], 0.0);

    const Point last = ChainPoint(*store_, plan.segmentCount);
    EXPECT_NEAR(Radius(last), Cm(30) / 2, 1e-4);
    EXPECT_NEAR(last.z, Cm(6), 1e-4);
}

TEST_F(PrimaryChainTest, SolenoidKeepsItsRadiusAndSpiralStaysFlat) {
    const WindingPlan solenoid = Build(12, 12, 4, 6);
    for (int32_t i = 0; i <= solenoid.segmentCount; ++i) {
        ASSERT_NEAR(Radius(ChainPoint(*store_, i)), Cm(12) / 2, 1e-5) << i;
    }
    // Height runs from 0 to the coil height in N - 1 equal steps.
    EXPECT_NEAR(ChainPoint(*store_, 2).z, solenoid.heightStepCm, 1e-12);
    EXPECT_NEAR(ChainPoint(*store_, solenoid.segmentCount).z, Cm(4), 1e-4);

    const WindingPlan spiral = Build(6, 20, 0, 8);
    for (size_t k = 0; k < static_cast<size_t>(spiral.segmentCount); ++k) {
        ASSERT_EQ(store_->mz[k], 0.0) << k;
        ASSERT_EQ(store_->dz[k], 0.0) << k;
    }
}

// The angle is a 32-bit running sum: after 275 steps of 7.2 degrees it falls
// short of 1980 degrees (half a turn past 5) by about 0.005 degree.
TEST_F(PrimaryChainTest, AngleFollowsTheDriftOfItsRunningSum) {
    const WindingPlan plan = Build(6, 20, 0, 5.5f);
    const double shortfall = 180.0 - AngleDegrees(ChainPoint(*store_, plan.segmentCount));
    EXPECT_GT(shortfall, 0.004);
    EXPECT_LT(shortfall, 0.006);
}

TEST_F(PrimaryChainTest, LengthIsThePolygons) {
    const WindingPlan plan = Build(6, 20, 0, 8);
    double polygon = 0;
    for (size_t k = 0; k < static_cast<size_t>(plan.segmentCount); ++k) {
        polygon += std::sqrt(store_->dx[k] * store_->dx[k] + store_->dy[k] * store_->dy[k]);
    }
    EXPECT_NEAR(length_, polygon, 1e-3);
    EXPECT_NEAR(length_ / 30.48, 27.2, 0.05);
}

TEST_F(PrimaryChainTest, EmptyPlanWritesNothing) {
    store_->mx.fill(-1.0);
    for (const float turns : {0.0f, 0.01f, -3.0f}) {
        SCOPED_TRACE(turns);
        const WindingPlan plan = PlanPrimary(Cm(6), Cm(20), 0, turns);
        BuildPrimaryChain(plan, *store_);
        EXPECT_EQ(store_->mx[0], -1.0);
        EXPECT_EQ(PrimaryWireLength(plan), 0.0f);
    }
}

}  // namespace
}  // namespace tavro::filament
