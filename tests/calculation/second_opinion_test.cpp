#include "calculation/second_opinion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "inductance/helix_neumann.h"
#include "inductance/rosa_correction.h"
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

// The helix within its budget: Lp first (the loops' 21.62 uH within 0.1 %),
// then each row's M while the work counted stays within the budget; no
// budget, no helix; Rosa's Lp for a solenoid primary only, Rosa's Ls always.
TEST(ComputeSecondOpinion, SetsTheHelixWithinItsBudgetAndRosasCorrections) {
    const CoilInputs entered = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    FirstPassResults firstPass;
    firstPass.Lp = 21.74f;
    firstPass.Ls = 924.72f;
    firstPass.secondary.selfCapacitancePf = 8.74f;
    const std::vector<CouplingRow> rows{{0.0f, 19.227, 0.1356f}, {10.0f, 2.741, 0.0193f}};

    const SecondOpinion all = ComputeSecondOpinion(entered, firstPass, rows, 1.0);
    ASSERT_TRUE(all.LpHelix);
    EXPECT_NEAR(all.LpHelix->dc / all.LpLoops, 1.0, 1e-3);
    EXPECT_LT(all.LpHelix->surface, all.LpHelix->dc);
    EXPECT_EQ(all.helixRows, 2);
    ASSERT_TRUE(all.rows[1].MHelix);
    EXPECT_NEAR(*all.rows[0].MHelix / all.rows[0].MLoops, 1.0, 1e-3);
    EXPECT_EQ(*all.rows[1].KHelix,
              *all.rows[1].MHelix / std::sqrt(all.LpHelix->dc * double{924.72f}));
    EXPECT_FALSE(all.LpRosa);
    EXPECT_GT(all.LsRosa, 924.72);  // thin wire at a wide pitch: above the sheet

    // A row's estimate (1,000 evaluations a pair of turns) less one: Lp
    // alone. That work and the estimate again: the first row, then the
    // second would take as much as the first did.
    const double rowEstimate = inductance::HelixWorkEstimate(8, 200);
    const SecondOpinion lpOnly =
        ComputeSecondOpinion(entered, firstPass, rows, 1.0, rowEstimate - 1.0);
    ASSERT_TRUE(lpOnly.LpHelix);
    EXPECT_EQ(lpOnly.helixRows, 0);
    const SecondOpinion one =
        ComputeSecondOpinion(entered, firstPass, rows, 1.0, lpOnly.helixWork + rowEstimate);
    EXPECT_EQ(one.helixRows, 1);
    EXPECT_FALSE(one.rows[1].MHelix);
    EXPECT_EQ(*one.rows[0].MHelix, *all.rows[0].MHelix);

    const SecondOpinion none = ComputeSecondOpinion(entered, firstPass, rows, 1.0, 0.0);
    EXPECT_FALSE(none.LpHelix);
    EXPECT_EQ(none.helixRows, 0);
    EXPECT_EQ(none.LpLoops, all.LpLoops);

    CoilInputs solenoid = testing::CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 20, 300);
    EXPECT_NEAR(*ComputeSecondOpinion(solenoid, firstPass, rows, 1.0, 0.0).LpRosa,
                inductance::RosaSolenoidInductance(12, 4, 6, 0.25f), 1e-12);
}

// Where the quadrature cannot resolve the helix it says why, in bounded
// work: a primary wire far thinner than its winding (no Lp, no rows; this
// one ran for ever before), and windings that touch at a row (a solenoid
// primary of the secondary's own diameter round its bottom turns: Lp, then
// no M from that row on).
TEST(ComputeSecondOpinion, NamesTheHelixsProblemWhereTheQuadratureCannotResolveIt) {
    FirstPassResults firstPass;
    firstPass.Lp = 3.0f;
    firstPass.Ls = 924.72f;
    firstPass.secondary.selfCapacitancePf = 8.74f;
    const std::vector<CouplingRow> rows{{0.0f, 19.227, 0.1356f}, {10.0f, 2.741, 0.0193f}};

    const SecondOpinion thin =
        ComputeSecondOpinion(testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 1e-20f, 4.5f, 20, 200),
                             firstPass, rows, 1.0);
    EXPECT_EQ(thin.helixProblem, HelixProblem::kWireTooThin);
    EXPECT_FALSE(thin.LpHelix);
    EXPECT_EQ(thin.helixRows, 0);
    EXPECT_LT(thin.helixWork, kHelixWorkBudget);

    const SecondOpinion touching = ComputeSecondOpinion(
        testing::CoilAnswers(kSolenoid, 4.5f, 4.5f, 4, 6, 0.25f, 4.5f, 20, 200), firstPass, rows,
        1.0);
    EXPECT_EQ(touching.helixProblem, HelixProblem::kWindingsTooClose);
    EXPECT_TRUE(touching.LpHelix);
    EXPECT_EQ(touching.helixRows, 0);
    EXPECT_FALSE(touching.rows[1].MHelix);
}

}  // namespace
}  // namespace tavro::calculation
