#include "filament/winding_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/segment_store.h"

namespace tavro::filament {
namespace {

float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

TEST(RoundingHelpers, NearestTakesHalvesAwayFromZeroAndTruncCutsTowardZero) {
    struct Row {
        const char* name;
        double x;
        int32_t nearest;
        int32_t trunc;
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const Row rows[] = {
        {"positive half", 2.5, 3, 2},
        {"negative half", -2.5, -3, -2},
        {"just below a half", 0.49999999999999994, 0, 0},
        {"chord quotient", 49.99, 50, 49},
        {"negative fraction", -0.7, -1, 0},
        {"NaN counts as zero", std::nan(""), 0, 0},
        {"beyond the range saturates", 1e20, kMax, kMax},
        {"infinity saturates", -kInf, kMin, kMin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NearestInt(row.x), row.nearest);
        EXPECT_EQ(TruncInt(row.x), row.trunc);
    }
}

TEST(Constants, HeldAtTheProgramsWidth) {
    EXPECT_NEAR(kCmPerInch, 2.54, 1e-6);
    EXPECT_EQ(kCmPerInch, 2.54f);
    EXPECT_NEAR(kTwoPi32, 2.0 * std::acos(-1.0), 1e-6);
    EXPECT_EQ(kTwoPi32, 6.283185f);
    EXPECT_NEAR(kRadiansPerDegree * 180.0, std::acos(-1.0), 1e-6);
    EXPECT_EQ(kRadiansPerDegree, 0.017453293);
}

TEST(PlanPrimary, SegmentCountsFromTurns) {
    struct Row {
        const char* name;
        float innerInches, outerInches, heightInches, turns;
        int32_t perTurn;
        int32_t count;
    };
    const Row rows[] = {
        {"worked example spiral", 6, 20, 0, 8, 50, 400},
        {"half turn counts", 6, 20, 0, 5.5f, 50, 275},
        {"fraction truncated", 6, 20, 0, 5.33f, 50, 266},
        {"solenoid", 12, 12, 4, 6, 50, 300},
        {"cone", 6, 30, 6, 12, 50, 600},
        {"exactly the capacity", 6, 20, 0, 163.8f, 50, 8190},
        {"one over: coarser turns", 6, 20, 0, 164, 47, 164 * 47},
        {"zero turns: empty chain", 6, 20, 0, 0, 50, 0},
        {"below one piece: empty chain", 6, 20, 0, 0.01f, 50, 0},
        {"negative turns: empty chain", 6, 20, 0, -3, 50, -150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan =
            PlanPrimary(Cm(row.innerInches), Cm(row.outerInches), Cm(row.heightInches), row.turns);
        EXPECT_EQ(plan.segmentsPerTurn, row.perTurn);
        EXPECT_EQ(plan.segmentCount, row.count);
        EXPECT_EQ(plan.degreesPerSegment, Store32(360.0 / row.perTurn));
    }
}

// Beyond 8,190 pieces the chord grows by 5 % at a time. At 8190 / n turns
// the count n per turn is the first that fits; just past it the next value
// in the sequence is taken, so a value missing from the sequence or one too
// many in it both show up.
TEST(PlanPrimary, LargePrimariesStepThroughTheCoarserCountsInOrder) {
    constexpr int32_t kSequence[] = {50, 47, 45, 43, 41, 39, 37, 35, 34, 32, 31,
                                     29, 28, 26, 25, 24, 23, 22, 21, 20, 19, 18};
    for (size_t k = 0; k + 1 < std::size(kSequence); ++k) {
        const int32_t n = kSequence[k];
        SCOPED_TRACE(n);
        const float fits = Store32(8190.0 / n);
        const WindingPlan atLimit = PlanPrimary(Cm(6), Cm(20), 0, fits);
        EXPECT_EQ(atLimit.segmentsPerTurn, n);
        EXPECT_LE(atLimit.segmentCount, kSegmentStoreCapacity);
        EXPECT_GE(atLimit.segmentCount, kSegmentStoreCapacity - 1);

        const WindingPlan past = PlanPrimary(Cm(6), Cm(20), 0, Store32(8191.5 / n));
        EXPECT_EQ(past.segmentsPerTurn, kSequence[k + 1]);
    }
}

TEST(PlanPrimary, StepsReachTheOuterRadiusAndFullHeightOverNMinusOnePieces) {
    struct Row {
        const char* name;
        float innerInches, outerInches, heightInches, turns;
    };
    const Row rows[] = {
        {"spiral", 6, 20, 0, 8},
        {"solenoid", 12, 12, 4, 6},
        {"cone", 6, 30, 6, 12},
        {"inner above outer spirals inward", 20, 6, 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan =
            PlanPrimary(Cm(row.innerInches), Cm(row.outerInches), Cm(row.heightInches), row.turns);
        const double steps = plan.segmentCount - 1;
        EXPECT_FLOAT_EQ(plan.startRadiusCm, Cm(row.innerInches) / 2);
        EXPECT_NEAR(plan.startRadiusCm + steps * plan.radiusStepCm, Cm(row.outerInches) / 2, 1e-4);
        EXPECT_NEAR(steps * plan.heightStepCm, Cm(row.heightInches), 1e-4);
    }
    EXPECT_EQ(PlanPrimary(Cm(12), Cm(12), Cm(4), 6).radiusStepCm, 0.0f);
    EXPECT_EQ(PlanPrimary(Cm(6), Cm(20), 0, 8).heightStepCm, 0.0f);
    // Inward: the pieces per turn still come from the outer (here the smaller)
    // diameter, and the radius shrinks.
    EXPECT_EQ(PlanPrimary(Cm(20), Cm(6), 0, 8).segmentsPerTurn, 50);
    EXPECT_LT(PlanPrimary(Cm(20), Cm(6), 0, 8).radiusStepCm, 0.0f);
}

TEST(PlanPrimary, DegenerateDimensionsGiveDefinedPlans) {
    // One piece: N - 1 = 0 leaves the steps without a finite value.
    const WindingPlan single = PlanPrimary(Cm(6), Cm(20), 0, 0.03f);
    EXPECT_EQ(single.segmentCount, 1);
    EXPECT_FALSE(std::isfinite(single.radiusStepCm));
    // A zero outer diameter and a primary of more than 8,190 turns both end
    // with no pieces per turn and an empty chain.
    for (const WindingPlan& plan :
         {PlanPrimary(0, 0, 0, 10), PlanPrimary(Cm(6), Cm(20), 0, 9000)}) {
        EXPECT_EQ(plan.segmentsPerTurn, 0);
        EXPECT_EQ(plan.segmentCount, 0);
    }
}

// A denormal outer diameter gives a chord that 5 % more leaves as it is (or
// a chord of 0): the plan must still end, with no pieces, whenever the chain
// would not fit. Such diameters are refused at their question.
TEST(PlanPrimary, AChordTooSmallToGrowEndsThePlanEmpty) {
    // 5e-45 in: a chord of one denormal step, 31 pieces per turn, which fit.
    EXPECT_FALSE(PrimaryChordCanGrow(Cm(5e-45f)));
    EXPECT_EQ(PlanPrimary(Cm(-1), Cm(5e-45f), 0, 200).segmentCount, 6200);
    for (const float outerInches : {1e-44f, 3e-44f, 7e-44f}) {
        SCOPED_TRACE(outerInches);
        const float outerCm = Cm(outerInches);
        EXPECT_FALSE(PrimaryChordCanGrow(outerCm));
        const WindingPlan plan = PlanPrimary(Cm(-1), outerCm, 0, 200);
        EXPECT_EQ(plan.segmentsPerTurn, 0);
        EXPECT_EQ(plan.segmentCount, 0);
    }
    // From about 9.2e-44 in on, the chord grows and the plan fits as usual.
    EXPECT_TRUE(PrimaryChordCanGrow(Cm(1e-43f)));
    EXPECT_GT(PlanPrimary(Cm(-1), Cm(1e-43f), 0, 200).segmentCount, 0);
    EXPECT_TRUE(PrimaryChordCanGrow(Cm(20)));
    EXPECT_TRUE(PrimaryChordCanGrow(Cm(-20)));
}

TEST(PlanSecondary, FortyFourPiecesPerTurnAndTruncatedCounts) {
    struct Row {
        const char* name;
        float diameterInches, turns;
        int32_t count;
    };
    const Row rows[] = {
        {"worked example", 4.5f, 200, 8800},
        {"a thousand turns, no limit", 4.5f, 1000, 44000},
        {"half turn", 4.5f, 10.5f, 462},
        {"fraction truncated", 6.5f, 3.33f, 146},
        {"other diameter, same count per turn", 6.5f, 1100, 48400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindingPlan plan = PlanSecondary(Cm(row.diameterInches), row.turns);
        EXPECT_EQ(plan.segmentsPerTurn, 44);
        EXPECT_EQ(plan.segmentCount, row.count);
        EXPECT_EQ(plan.degreesPerSegment, Store32(360.0 / 44));
        EXPECT_EQ(plan.startRadiusCm, Store32(double{Cm(row.diameterInches)} / 2));
    }
    EXPECT_EQ(PlanSecondary(0, 100).segmentCount, 0);
}

}  // namespace
}  // namespace tavro::filament
