#include "calculation/second_opinion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/coil_answers.h"

namespace tavro::calculation {
namespace {

// The worked-example spiral under the 200-turn secondary. The loops' Lp and
// M are those of the accuracy table (21.62 uH; 19.257 uH at 0 in); Knight's
// values and the unloaded resonance on Medhurst's 8.74 pF are worked out by
// hand in knight_capacitance_test.cpp (7.25279 pF air, 8.39697 pF on a former
// of 2.5; 1770.35 kHz).
TEST(ComputeSecondOpinion, TakesTheEnteredCoilsAndTheReportsRows) {
    const CoilInputs entered = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    FirstPassResults firstPass;
    firstPass.Lp = 21.74f;
    firstPass.Ls = 924.72f;
    firstPass.secondary.selfCapacitancePf = 8.74f;
    const std::vector<CouplingRow> rows{{0.0f, 19.227, 0.1356f}, {10.0f, 2.741, 0.0193f}};

    const SecondOpinion o = ComputeSecondOpinion(entered, firstPass, rows, 2.5);
    EXPECT_EQ(o.Lp, 21.74f);
    EXPECT_NEAR(o.LpLoops, 21.623, 0.001);
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_EQ(o.rows[0].positionInches, 0.0f);
    EXPECT_EQ(o.rows[0].M, 19.227);
    EXPECT_NEAR(o.rows[0].MLoops, 19.257, 0.001);
    EXPECT_NEAR(o.rows[1].MLoops, 2.760, 0.001);
    EXPECT_NEAR(o.rows[0].KLoops, o.rows[0].MLoops / std::sqrt(o.LpLoops * double{924.72f}), 1e-12);
    EXPECT_NEAR(o.medhurst.unloadedKilohertz, 1770.35, 0.01);
    EXPECT_NEAR(o.knightAir.picofarads, 7.25279, 1e-5);
    EXPECT_NEAR(o.knightFormer.picofarads, 8.39697, 1e-5);
    EXPECT_EQ(o.formerPermittivity, 2.5);
}

}  // namespace
}  // namespace tavro::calculation
