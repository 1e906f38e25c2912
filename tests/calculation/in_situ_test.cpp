#include "calculation/in_situ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calculation/calculation.h"
#include "calculation/run_additions.h"
#include "calculation/tuning.h"
#include "common/run_defaults.h"
#include "resonator/in_situ_capacitance.h"
#include "resonator/toroid_capacitance.h"
#include "resonator/unloaded_resonance.h"
#include "support/coil_answers.h"

namespace tavro::calculation {
namespace {

// The spiral example (examples/spiral.answers) at one elevation.
CoilInputs Spiral() {
    return testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200, 0.0179f);
}

InSituRequest Request(std::optional<ToroidSize> toroid, InSituPlacement placement = {},
                      std::optional<double> tankNf = std::nullopt) {
    InSituRequest request;
    request.toroid = toroid;
    request.placement = placement;
    request.tankNf = tankNf;
    return request;
}

class ComputeInSituTest : public ::testing::Test {
protected:
    const CoilInputs answers = Spiral();
    const RunResults run = Calculate(answers, RunDefaults{});
};

// Each placement reaches its own place in the field model: every length
// differs, so a swap of any two moves the capacitances.
TEST_F(ComputeInSituTest, PlacesEachBodyWhereTheOptionsSay) {
    InSituPlacement placement;
    placement.toroidHeightInches = 3;
    placement.groundHeightInches = 7;
    placement.strikeRail = StrikeRailPlace{40, 12};
    placement.quarterWave = true;
    const InSituResults s = ComputeInSitu(answers, run, Request(ToroidSize{24, 6}, placement));
    ASSERT_FALSE(s.problem) << *s.problem;

    resonator::InSituResonator model;
    model.secondaryDiameterInches = 4.5;
    model.secondaryHeightInches = 20;
    model.groundBelowBaseInches = 7;
    model.topload = resonator::InSituTopload{24, 6, 3};
    model.strikeRail = resonator::InSituStrikeRail{40, 12, 0.5};
    model.potential = resonator::WindingPotential::kQuarterWave;
    const InSituCapacitance c =
        resonator::ComputeInSituCapacitance(model, WindingBandRow(answers, run.firstPass->Ls));
    EXPECT_EQ(s.capacitance.toploadPf, c.toploadPf);
    EXPECT_EQ(s.capacitance.secondaryPf, c.secondaryPf);
    EXPECT_EQ(s.capacitance.secondaryAlonePf, c.secondaryAlonePf);
    EXPECT_EQ(s.capacitance.resonanceKilohertz, c.resonanceKilohertz);
    EXPECT_EQ(s.capacitance.panels, c.panels);
}

// With a field elevation every turn of the primary as entered stands in the
// field as a grounded ring of its wire, the elevation below the winding's
// base: the spiral's 8 turns from 6 to 20 in, each at the middle of its turn.
TEST_F(ComputeInSituTest, PutsThePrimarysTurnsInTheFieldAtTheElevation) {
    InSituPlacement placement;
    placement.groundHeightInches = 7;
    placement.fieldElevationInches = 2;
    const InSituResults s = ComputeInSitu(answers, run, Request(std::nullopt, placement));
    ASSERT_FALSE(s.problem) << *s.problem;

    resonator::InSituResonator model;
    model.secondaryDiameterInches = 4.5;
    model.secondaryHeightInches = 20;
    model.groundBelowBaseInches = 7;
    for (int k = 0; k < 8; ++k) {
        model.primaryRings.push_back({6 + 14 * (k + 0.5) / 8, -2, 0.25});
    }
    const InSituCapacitance c =
        resonator::ComputeInSituCapacitance(model, WindingBandRow(answers, run.firstPass->Ls));
    EXPECT_NEAR(s.capacitance.totalPf / c.totalPf, 1, 1e-9);
    EXPECT_NEAR(s.capacitance.resonanceKilohertz / c.resonanceKilohertz, 1, 1e-9);
    EXPECT_EQ(s.capacitance.panels, c.panels);

    placement.fieldElevationInches = 8;  // the primary's plane 1 in below the ground
    EXPECT_EQ(ComputeInSitu(answers, run, Request(std::nullopt, placement)).problem.value_or(""),
              "the primary must stay above the ground plane");
}

// The room reaches the field model as given: a ceiling above the ground
// plane and a wall about the axis, each a length of its own (a swap moves the
// figures), and each within the model's range of sizes.
TEST_F(ComputeInSituTest, PlacesTheRoomWhereTheOptionsSay) {
    InSituPlacement placement;
    placement.groundHeightInches = 7;
    placement.ceilingHeightInches = 40;
    placement.wallRadiusInches = 30;
    const InSituResults s = ComputeInSitu(answers, run, Request(ToroidSize{24, 6}, placement));
    ASSERT_FALSE(s.problem) << *s.problem;

    resonator::InSituResonator model;
    model.secondaryDiameterInches = 4.5;
    model.secondaryHeightInches = 20;
    model.groundBelowBaseInches = 7;
    model.topload = resonator::InSituTopload{24, 6, 0};
    model.ceilingInches = 40;
    model.wallRadiusInches = 30;
    const InSituCapacitance c =
        resonator::ComputeInSituCapacitance(model, WindingBandRow(answers, run.firstPass->Ls));
    EXPECT_EQ(s.capacitance.totalPf, c.totalPf);
    EXPECT_EQ(s.capacitance.resonanceKilohertz, c.resonanceKilohertz);
    EXPECT_EQ(s.capacitance.panels, c.panels);

    placement.ceilingHeightInches = 30001;
    EXPECT_EQ(ComputeInSitu(answers, run, Request(std::nullopt, placement)).problem.value_or(""),
              "the ceiling's height is out of the model's range, a thousandth of the secondary's "
              "smaller dimension to a thousand times its larger");
    placement.ceilingHeightInches = 30;  // the toroid's top stands at 33 in
    EXPECT_EQ(
        ComputeInSitu(answers, run, Request(ToroidSize{24, 6}, placement)).problem.value_or(""),
        "the ceiling must stand above the topload");
}

// The run places the primary itself unless the elevation is given: at the
// target-K elevation its search found (the highest of several crossings, as
// the answer line's), else at the sweep's first elevation.
TEST(PlacePrimary, TakesTheTargetKElevationElseTheFirst) {
    CoilInputs answers = Spiral();
    answers.firstElevation = 1.25f;
    TargetSearch reached;
    reached.crossings = {{0.5f, 0, 0.1f}, {4.25f, 0, 0.1f}, {3, 0, 0.1f}};
    const TargetSearch missed;
    InSituPlacement given;
    given.fieldElevationInches = 2;
    InSituPlacement none;
    InSituPlacement byTheRun;
    byTheRun.primary = PrimaryPlacement::kByTheRun;
    const struct {
        InSituPlacement placement;
        std::optional<TargetSearch> target;
        std::optional<float> elevation;
        PrimaryPlacement primary;
    } cases[] = {
        {given, reached, 2, PrimaryPlacement::kAsGiven},
        {none, reached, std::nullopt, PrimaryPlacement::kAsGiven},
        {byTheRun, std::nullopt, 1.25f, PrimaryPlacement::kFirstElevation},
        {byTheRun, reached, 4.25f, PrimaryPlacement::kTargetK},
        {byTheRun, missed, 1.25f, PrimaryPlacement::kTargetNotReached},
    };
    for (const auto& row : cases) {
        const InSituPlacement placed = PlacePrimary(row.placement, answers, row.target);
        EXPECT_EQ(placed.fieldElevationInches, row.elevation);
        EXPECT_EQ(placed.primary, row.primary);
    }
}

// A primary the run placed that cannot stand there is left out with its
// reason, and the figures are the bare resonator's; given, the same primary
// is the block's problem. A resonator that fails without the primary too
// gives its own problem.
TEST_F(ComputeInSituTest, LeavesOutAPrimaryThatCannotStandWhereTheRunPutIt) {
    InSituPlacement byTheRun;  // the first elevation, 0: the spiral's plane on the ground
    byTheRun.primary = PrimaryPlacement::kByTheRun;
    const InSituResults s = ComputeInSitu(answers, run, Request(std::nullopt, byTheRun));
    ASSERT_FALSE(s.problem) << *s.problem;
    EXPECT_EQ(s.primaryLeftOut.value_or(""), "the primary must stay above the ground plane");
    EXPECT_EQ(s.placement.primary, PrimaryPlacement::kFirstElevation);
    EXPECT_EQ(s.placement.fieldElevationInches, 0.0f);
    const InSituResults bare = ComputeInSitu(answers, run, Request(std::nullopt));
    EXPECT_EQ(s.capacitance.resonanceKilohertz, bare.capacitance.resonanceKilohertz);
    EXPECT_EQ(s.capacitance.totalPf, bare.capacitance.totalPf);

    InSituPlacement given;
    given.fieldElevationInches = 0;
    const InSituResults refused = ComputeInSitu(answers, run, Request(std::nullopt, given));
    EXPECT_EQ(refused.problem.value_or(""), "the primary must stay above the ground plane");
    EXPECT_FALSE(refused.primaryLeftOut);

    byTheRun.strikeRail = StrikeRailPlace{5, 10};  // its tube reaches the 4.5 in winding
    const InSituResults railed = ComputeInSitu(answers, run, Request(std::nullopt, byTheRun));
    EXPECT_EQ(railed.problem.value_or(""), "the strike rail touches the secondary");
    EXPECT_FALSE(railed.primaryLeftOut);

    // Raised off the floor the primary stands at the first elevation.
    byTheRun.strikeRail.reset();
    byTheRun.groundHeightInches = 7;
    given.groundHeightInches = 7;
    const InSituResults stands = ComputeInSitu(answers, run, Request(std::nullopt, byTheRun));
    ASSERT_FALSE(stands.problem) << *stands.problem;
    EXPECT_FALSE(stands.primaryLeftOut);
    EXPECT_EQ(
        stands.capacitance.resonanceKilohertz,
        ComputeInSitu(answers, run, Request(std::nullopt, given)).capacitance.resonanceKilohertz);
}

// The spiral's turns where the run puts them (the first elevation, 0: in the
// plane of the winding's base) and where they are given, against
// tests/resonator/winding_mode_reference.py, which makes its own thin rings
// of the spiral's size: the mode with them, and the share by which they
// lower it, which leaves out most of the two field models' difference.
TEST_F(ComputeInSituTest, ThePrimarysRingsAgreeWithAnIndependentCalculation) {
    InSituPlacement first;
    first.groundHeightInches = 36;
    first.primary = PrimaryPlacement::kByTheRun;
    InSituPlacement given;
    given.groundHeightInches = 12;
    given.fieldElevationInches = 2;
    const struct {
        InSituPlacement placement;
        double withKilohertz, withoutKilohertz;  // the script's
    } cases[] = {
        {first, 952.10, 971.74},
        {given, 940.98, 947.75},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.withKilohertz);
        const InSituResults with =
            ComputeInSitu(answers, run, Request(ToroidSize{24, 6}, row.placement));
        InSituPlacement bare = row.placement;
        bare.primary = PrimaryPlacement::kAsGiven;
        bare.fieldElevationInches.reset();
        const InSituResults without = ComputeInSitu(answers, run, Request(ToroidSize{24, 6}, bare));
        ASSERT_FALSE(with.problem || without.problem || with.primaryLeftOut);
        const double f = with.capacitance.resonanceKilohertz;
        EXPECT_NEAR(f / row.withKilohertz, 1, 0.003);
        EXPECT_NEAR((f / without.capacitance.resonanceKilohertz) /
                        (row.withKilohertz / row.withoutKilohertz),
                    1, 3e-4);
    }
}

// The additions place the primary at the elevation the report's target
// search found, found before the block and so independent of the tap the
// block tunes: the block is the one given that elevation.
TEST(ComputeAdditions, PlacesThePrimaryAtTheReportsTargetKElevation) {
    CoilInputs answers = Spiral();
    answers.firstElevation = 0;
    answers.lastElevation = 4;
    RunDefaults settings;
    const RunResults run = Calculate(answers, settings);
    ASSERT_GE(run.rows.size(), 3u);
    AdditionRequests requests;
    requests.targetK = static_cast<float>((double{run.rows[1].K} + run.rows[2].K) / 2);
    InSituPlacement placement;
    placement.groundHeightInches = 7;
    placement.primary = PrimaryPlacement::kByTheRun;
    requests.inSitu = Request(std::nullopt, placement);
    const RunAdditions out = ComputeAdditions(answers, settings, run, {}, requests);
    ASSERT_TRUE(out.target && out.target->crossings.size() == 1);
    ASSERT_TRUE(out.inSitu && !out.inSitu->problem);
    EXPECT_EQ(out.inSitu->placement.primary, PrimaryPlacement::kTargetK);
    const float elevation = out.target->crossings.front().positionInches;
    EXPECT_EQ(out.inSitu->placement.fieldElevationInches, elevation);
    EXPECT_GT(elevation, run.rows[1].positionInches);
    EXPECT_LT(elevation, run.rows[2].positionInches);

    InSituPlacement given = placement;
    given.primary = PrimaryPlacement::kAsGiven;
    given.fieldElevationInches = elevation;
    EXPECT_EQ(
        out.inSitu->capacitance.resonanceKilohertz,
        ComputeInSitu(answers, run, Request(std::nullopt, given)).capacitance.resonanceKilohertz);
}

// The resonance in place is the operating table's at the mode's frequency
// (the column's Ctot the capacitance that resonates with the report's Ls
// there, in the table's 32-bit constants), its taps those the tuning finds
// for that capacitance; beside it stand the report's figures, the tuning
// block's resonance.
TEST_F(ComputeInSituTest, ResonatesAtTheModeBesideTheReport) {
    const ToroidSize toroid{24, 6};
    const InSituResults s = ComputeInSitu(answers, run, Request(toroid, {}, 2.2));
    ASSERT_FALSE(s.problem) << *s.problem;
    const InSituCapacitance& c = s.capacitance;
    EXPECT_TRUE(c.converged);
    EXPECT_EQ(s.medhurstPf, run.firstPass->secondary.selfCapacitancePf);
    EXPECT_EQ(s.lsMicrohenries, run.firstPass->Ls);
    const double resonatingPf = c.inductanceMicrohenries * c.totalPf / run.firstPass->Ls;
    EXPECT_EQ(s.resonance.Ctot, static_cast<float>(resonatingPf));
    EXPECT_NEAR(s.resonance.Fres / c.resonanceKilohertz, 1.0, 1e-6);

    const TuningResults report =
        ComputeTuning(answers, run, TuningRequest{Topload{toroid, 0}, 2.2});
    EXPECT_EQ(s.report.Ctoroid, resonator::ToroidFormulaCapacitanceInches(24, 6));
    EXPECT_EQ(s.report.Ctot, report.resonance.Ctot);
    EXPECT_EQ(s.report.Fres, report.resonance.Fres);

    const TuningResults inPlace = ComputeTuning(
        answers, run,
        TuningRequest{Topload{std::nullopt, resonatingPf - double{s.medhurstPf}}, 2.2});
    EXPECT_EQ(s.resonance.Fres, inPlace.resonance.Fres);
    EXPECT_EQ(s.tankNf, 2.2);
    EXPECT_EQ(s.LpTarget, inPlace.LpTarget);
    ASSERT_TRUE(s.classic.search.turns && s.loops.search.turns);
    EXPECT_EQ(*s.classic.search.turns, *inPlace.classic.search.turns);
    EXPECT_EQ(*s.loops.search.turns, *inPlace.loops.search.turns);
    // Less capacitance in place than the report's: a higher Fres, so less
    // inductance and a tap nearer the inner end.
    EXPECT_LT(c.totalPf, s.report.Ctot);
    EXPECT_LT(*s.classic.search.turns, *report.classic.search.turns);

    // The secondary alone: nothing added in the report's column, which is
    // then the operating table's first, as the alone column always is.
    const InSituResults alone = ComputeInSitu(answers, run, Request(std::nullopt));
    ASSERT_FALSE(alone.problem);
    EXPECT_EQ(alone.capacitance.toploadPf, 0.0);
    EXPECT_EQ(alone.capacitance.totalPf, alone.capacitance.secondaryAlonePf);
    EXPECT_EQ(alone.report.Fres, run.operating.Fres[0]);
    EXPECT_EQ(s.reportAlone.Fres, run.operating.Fres[0]);
    EXPECT_FALSE(alone.tankNf);
}

// A streamer's length reaches the model as the leader model's capacitance;
// the loaded resonance and taps are the tuning's for the loaded mode, beside
// the bare ones, which do not change.
TEST_F(ComputeInSituTest, AStreamerGivesTheLoadedResonanceAndTapsBesideTheBare) {
    InSituRequest request = Request(ToroidSize{24, 6}, {}, 2.2);
    const InSituResults bare = ComputeInSitu(answers, run, request);
    request.streamerLengthInches = 24;
    const InSituResults s = ComputeInSitu(answers, run, request);
    ASSERT_FALSE(s.problem) << *s.problem;
    ASSERT_TRUE(s.streamer.has_value());
    EXPECT_EQ(s.streamerLengthInches, 24.0f);
    const InSituCapacitance& c = s.capacitance;
    EXPECT_EQ(c.streamerPf, resonator::StreamerCapacitancePf(24));
    EXPECT_EQ(s.resonance.Fres, bare.resonance.Fres);
    EXPECT_NEAR(s.streamer->resonance.Fres / c.streamerResonanceKilohertz, 1.0, 1e-6);
    const TunedResonance loaded = TuneToTopCapacitance(
        answers, run,
        c.streamerInductanceMicrohenries * c.streamerTotalPf / run.firstPass->Ls -
            double{s.medhurstPf},
        2.2);
    EXPECT_EQ(s.streamer->resonance.Fres, loaded.resonance.Fres);
    ASSERT_TRUE(s.streamer->classic.search.turns && s.classic.search.turns);
    EXPECT_EQ(*s.streamer->classic.search.turns, *loaded.classic.search.turns);
    EXPECT_GT(*s.streamer->classic.search.turns, *s.classic.search.turns);
    EXPECT_FALSE(bare.streamer.has_value());
}

// A measured resonance implies, with the report's Ls, the capacitance that
// resonates there; the taps are the tuning's on it, and the run's additions
// sweep the coupling at its leading tap as they do the answer's.
TEST_F(ComputeInSituTest, AMeasuredResonanceRedoesTheTapWithItsCapacitance) {
    InSituRequest request = Request(ToroidSize{24, 6}, {}, 2.2);
    request.measuredFresKilohertz = 880;  // below the model's 912.9 kHz
    const InSituResults s = ComputeInSitu(answers, run, request);
    ASSERT_FALSE(s.problem) << *s.problem;
    ASSERT_TRUE(s.measured.has_value());
    EXPECT_NEAR(resonator::UnloadedResonantFrequency(run.firstPass->Ls, s.measuredTotalPf) / 880,
                1.0, 1e-12);
    const TunedResonance redone =
        TuneToTopCapacitance(answers, run, s.measuredTotalPf - double{s.medhurstPf}, 2.2);
    EXPECT_NEAR(s.measured->resonance.Fres / 880, 1.0, 1e-6);
    ASSERT_TRUE(s.measured->classic.search.turns && s.classic.search.turns);
    EXPECT_EQ(*s.measured->classic.search.turns, *redone.classic.search.turns);
    // A lower resonance than the model's wants more turns.
    EXPECT_GT(*s.measured->classic.search.turns, *s.classic.search.turns);

    AdditionRequests requests;
    requests.inSitu = request;
    const RunAdditions added = ComputeAdditions(answers, RunDefaults{}, run, {}, requests);
    ASSERT_TRUE(added.inSitu && added.inSitu->measuredAnswer);
    const TapAnswer& answer = *added.inSitu->measuredAnswer;
    ASSERT_TRUE(answer.tap.search.turns);
    EXPECT_EQ(*answer.tap.search.turns, *s.measured->classic.search.turns);
    ASSERT_TRUE(answer.coupling.has_value());
    EXPECT_EQ(answer.coupling->rows.size(), run.rows.size());
}

// Bodies that touch, or sizes beyond the model's reach, give a sentence and
// no figure in place; the report's column is still there.
TEST_F(ComputeInSituTest, SaysWhyTheFieldCannotBeModelled) {
    InSituPlacement touching;
    touching.strikeRail = StrikeRailPlace{5, 10};  // its tube reaches the 4.5 in winding
    InSituPlacement far;
    far.groundHeightInches = 20001;
    InSituPlacement thin;
    thin.formerWall = FormerWall{0.001f, 3};
    InSituPlacement solid;
    solid.formerWall = FormerWall{2.25f, 3};  // the whole radius of the 4.5 in winding
    const struct {
        InSituRequest request;
        std::string problem;
    } cases[] = {
        {Request(std::nullopt, touching), "the strike rail touches the secondary"},
        {Request(ToroidSize{24, 0.004f}),
         "the toroid's tube diameter is out of the model's range, a thousandth of the "
         "secondary's smaller dimension to a thousand times its larger"},
        {Request(ToroidSize{1e30f, 1e29f}),
         "the toroid's outside diameter is out of the model's range, a thousandth of the "
         "secondary's smaller dimension to a thousand times its larger"},
        {Request(ToroidSize{24, 6}, far),
         "the ground height is out of the model's range, a thousandth of the secondary's "
         "smaller dimension to a thousand times its larger"},
        {Request(ToroidSize{24, 6}, thin),
         "the former's wall is out of the model's range, a thousandth of the secondary's "
         "smaller dimension to a thousand times its larger"},
        {Request(ToroidSize{24, 6}, solid),
         "the former's wall must be thinner than the secondary's radius"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.problem);
        const InSituResults s = ComputeInSitu(answers, run, row.request);
        ASSERT_TRUE(s.problem.has_value());
        EXPECT_EQ(*s.problem, row.problem);
        EXPECT_EQ(s.capacitance.totalPf, 0.0);
        EXPECT_EQ(s.capacitance.panels, 0);
        EXPECT_GT(s.report.Fres, 0.0f);
    }
}

}  // namespace
}  // namespace tavro::calculation
