#include "calculation/tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "calculation/calculation.h"
#include "calculation/second_opinion.h"
#include "common/precision.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "common/tuning_results.h"
#include "filament/elevation_sweep.h"
#include "inductance/primary_tap.h"
#include "inductance/straight_wire.h"
#include "resonator/operating_table.h"
#include "resonator/toroid_table.h"
#include "support/coil_answers.h"

namespace tavro::calculation {
namespace {

using testing::CoilAnswers;

CoilInputs Elevations(CoilInputs answers, float first, float last) {
    answers.firstElevation = first;
    answers.lastElevation = last;
    return answers;
}

// The three examples (examples/*.answers).
CoilInputs Spiral() {
    return Elevations(CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200, 0.0179f), 0, 10);
}
CoilInputs Cone() {
    return Elevations(CoilAnswers(kInvertedCone, 6, 30, 6, 12, 0.25f, 6.5f, 26, 1100, 0.0126f), -2,
                      2);
}
CoilInputs Solenoid() {
    return Elevations(CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 20, 300, 0.0179f), 4, -2);
}

TuningRequest Capacitance(double picofarads, double tankNf) {
    return TuningRequest{Topload{std::nullopt, picofarads}, tankNf};
}

// A run of its first pass alone, which is all the tuning reads.
RunResults RunOf(const FirstPassResults& first) {
    RunResults run;
    run.firstPass = first;
    run.dimensionsAfterSweep = first.dimensions;
    return run;
}

TuningResults Tune(const CoilInputs& answers, const TuningRequest& request) {
    return ComputeTuning(answers, RunOf(ComputeFirstPass(answers)), request);
}

// The tank capacitance, nanofarads, that resonates with `Lp` at `Fres`, with
// the operating table's angular frequency.
double TankFor(double Lp, float Fres) {
    const double omega = Store32(double{Fres} * 6283.185f);
    return 1.0 / (omega * omega * Lp * 1e-6) * 1e9;
}

// A primary tapped at a whole number of turns, and the shorter primary of
// the same shape that it is.
struct WholeTurnTap {
    const char* name;
    CoilInputs whole;
    float tap;
    CoilInputs shorter;
};

// A tap at a whole number of turns is the shorter primary entered directly:
// the same classic Lp bits by the first pass's own path, and the same loops'
// Lp as the second opinion's of that primary.
TEST(TappedPrimaryInductance, AtWholeTurnsHasTheBitsOfTheShorterPrimary) {
    const WholeTurnTap cases[] = {
        {"spiral 6-22 in, 8 turns at 4",
         CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200), 4,
         CoilAnswers(kFlatSpiral, 6, 14, 0, 4, 0.25f, 4.5f, 20, 200)},
        {"spiral 6-22 in, 8 turns at 2",
         CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200), 2,
         CoilAnswers(kFlatSpiral, 6, 10, 0, 2, 0.25f, 4.5f, 20, 200)},
        {"spiral 6-20 in, whole", Spiral(), 8, Spiral()},
        {"cone 6-30 in, 12 turns at 3", Cone(), 3,
         CoilAnswers(kInvertedCone, 6, 12, 1.5f, 3, 0.25f, 6.5f, 26, 1100, 0.0126f)},
        {"cone 6-30 in, 12 turns at 6", Cone(), 6,
         CoilAnswers(kInvertedCone, 6, 18, 3, 6, 0.25f, 6.5f, 26, 1100, 0.0126f)},
        {"cone, whole", Cone(), 12, Cone()},
        {"solenoid 12 in, 6 turns at 3", Solenoid(), 3,
         CoilAnswers(kSolenoid, 12, 12, 2, 3, 0.25f, 4.5f, 20, 300, 0.0179f)},
        {"solenoid 5 in, 8 turns at 2", CoilAnswers(kSolenoid, 5, 5, 10, 8, 0.1f, 3, 12, 400), 2,
         CoilAnswers(kSolenoid, 5, 5, 2.5f, 2, 0.1f, 3, 12, 400)},
        {"solenoid, whole", Solenoid(), 6, Solenoid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FirstPassResults shorter = ComputeFirstPass(c.shorter);
        EXPECT_EQ(TappedPrimaryInductance(c.whole, c.tap), shorter.Lp);
        EXPECT_EQ(inductance::LoopsPrimaryInductance(inductance::TappedPrimary(c.whole, c.tap)),
                  ComputeSecondOpinion(c.shorter, shorter, {}, 1.0).LpLoops);
    }
}

// The coupling at a whole-number tap is the sweep of the shorter primary
// entered directly: every row's M and K, and the target search, bit for bit.
TEST(SweepTap, AtWholeTurnsHasTheRowsOfTheShorterPrimary) {
    const WholeTurnTap cases[] = {
        {"spiral 6-22 in, 8 turns at 4",
         Elevations(CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200), 0, 3), 4,
         Elevations(CoilAnswers(kFlatSpiral, 6, 14, 0, 4, 0.25f, 4.5f, 20, 200), 0, 3)},
        {"cone 6-30 in, 12 turns at 6", Cone(), 6,
         Elevations(CoilAnswers(kInvertedCone, 6, 18, 3, 6, 0.25f, 6.5f, 26, 1100, 0.0126f), -2,
                    2)},
        {"solenoid 12 in, 6 turns at 3", Solenoid(), 3,
         Elevations(CoilAnswers(kSolenoid, 12, 12, 2, 3, 0.25f, 4.5f, 20, 300, 0.0179f), 4, -2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrimaryTap tap;
        tap.search.turns = c.tap;
        tap.tappedPrimary = inductance::TappedPrimary(c.whole, c.tap);
        const TapCoupling coupling = SweepTap(tap, std::nullopt, RunDefaults{}, {}, 0.05f);
        const RunResults shorter = Calculate(c.shorter, RunDefaults{});
        ASSERT_EQ(coupling.rows.size(), shorter.rows.size());
        for (size_t i = 0; i < shorter.rows.size(); ++i) {
            EXPECT_EQ(coupling.rows[i].positionInches, shorter.rows[i].positionInches);
            EXPECT_EQ(coupling.rows[i].M, shorter.rows[i].M);
            EXPECT_EQ(coupling.rows[i].K, shorter.rows[i].K);
        }
        ASSERT_TRUE(coupling.target.has_value());
        const TargetSearch direct = SearchTarget(0.05f, shorter, {});
        ASSERT_EQ(coupling.target->crossings.size(), direct.crossings.size());
        for (size_t i = 0; i < direct.crossings.size(); ++i) {
            EXPECT_EQ(coupling.target->crossings[i].positionInches,
                      direct.crossings[i].positionInches);
        }
        // With another Lp at the tap, the same M and K = M / sqrt(Lp Ls) in
        // 32 bits, and the target searched on that K.
        const float LpOther = Store32(0.85 * double{shorter.firstPass->Lp});
        const TapCoupling other = SweepTap(tap, LpOther, RunDefaults{}, {}, 0.05f);
        ASSERT_EQ(other.rows.size(), shorter.rows.size());
        for (size_t i = 0; i < shorter.rows.size(); ++i) {
            EXPECT_EQ(other.rows[i].M, shorter.rows[i].M);
            EXPECT_EQ(other.rows[i].K, Store32(shorter.rows[i].M /
                                               std::sqrt(double{LpOther} * shorter.firstPass->Ls)));
        }
        ASSERT_TRUE(other.target.has_value());
        for (const CouplingRow& row : other.target->crossings) {
            EXPECT_NEAR(row.K, 0.05, 5e-4);
        }
    }
}

// The answer's tap: in place when the resonator in place has taps, else the
// isolated one; the loops' for a cone, the formula's otherwise; a cone's K
// at the tap by the loops' Lp there.
TEST(AnswerTheTank, LeadsWithTheTapInPlaceAndTheLoopsForACone) {
    const auto taps = [](const CoilInputs& answers, float classic, float loops, float Fres) {
        TunedResonance tuned;
        tuned.tankNf = 1;
        tuned.resonance.Fres = Fres;
        for (auto [tap, turns] : {std::pair{&tuned.classic, classic}, {&tuned.loops, loops}}) {
            tap->search.turns = turns;
            tap->tappedPrimary = inductance::TappedPrimary(answers, turns);
            tap->place = inductance::PlaceOfTap(tap->tappedPrimary);
            tap->Lp = 20 * double{turns};
        }
        return tuned;
    };
    const struct {
        const char* name;
        CoilInputs answers;
        bool inPlace;  // the in-place results have taps
        TapBy by;
        float turns;
    } cases[] = {
        {"spiral", Spiral(), false, TapBy::kFormula, 6},
        {"spiral in place", Spiral(), true, TapBy::kInPlace, 5},
        {"cone", Cone(), false, TapBy::kLoops, 7},
        {"cone in place", Cone(), true, TapBy::kInPlace, 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TuningResults tuning;
        static_cast<TunedResonance&>(tuning) = taps(c.answers, 6, 7, 100);
        InSituResults inSitu;
        static_cast<TunedResonance&>(inSitu) = taps(c.answers, 5, 5.5f, 110);
        if (!c.inPlace) inSitu.tankNf.reset();  // a field model that could not be made
        const TapAnswer answer =
            AnswerTheTank(c.answers, tuning, &inSitu, RunDefaults{}, {}, std::nullopt);
        EXPECT_EQ(answer.by, c.by);
        EXPECT_EQ(answer.tap.place.turns, c.turns);
        EXPECT_EQ(answer.FresKilohertz, c.inPlace ? 110 : 100);
        ASSERT_TRUE(answer.coupling.has_value());
        const RunResults direct = Calculate(answer.tap.tappedPrimary, RunDefaults{});
        const float Lp =
            c.answers.coilType == kInvertedCone ? Store32(20.0 * c.turns) : direct.firstPass->Lp;
        ASSERT_EQ(answer.coupling->rows.size(), direct.rows.size());
        EXPECT_EQ(answer.coupling->rows[0].K,
                  filament::Coupling(direct.rows[0].M, {Lp, direct.firstPass->Ls}));
    }
    // No tap, no sweep.
    TuningResults none;
    none.tankNf = 1;
    EXPECT_FALSE(AnswerTheTank(Spiral(), none, nullptr, RunDefaults{}, {}, 0.1f).coupling);
}

// The tap against tuning_reference.py: the classic formulas again, with
// every stored value rounded as the program stores it, and a bisection of
// its own. Each target Lp is reached through the tank capacitance that
// resonates with it at the tuned Fres.
TEST(ComputeTuning, ClassicTapAgreesWithAnIndependentBisection) {
    const struct {
        const char* name;
        CoilInputs answers;
        double targetLp;                 // microhenries
        std::optional<double> expected;  // turns
        bool atStep;
    } cases[] = {
        {"spiral, 10 uH", Spiral(), 10.0, 5.5906889, false},
        {"spiral, 20 uH", Spiral(), 20.0, 7.7053831, false},
        // Rosa's correction sets in at 4 turns: Lp steps from 4.72 to 5.03 uH.
        {"spiral, 4.9 uH", Spiral(), 4.9, 4.0, true},
        {"cone, 25 uH", Cone(), 25.0, 7.9639904, false},
        {"cone, 50 uH", Cone(), 50.0, 10.6800933, false},
        {"solenoid, 10 uH", Solenoid(), 10.0, 4.8438413, false},
        {"solenoid, 0.5 uH", Solenoid(), 0.5, 0.8089201, false},
        {"solenoid, 20 uH: above the whole primary", Solenoid(), 20.0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float Fres = Tune(c.answers, Capacitance(15, 1)).resonance.Fres;
        const TuningResults tuning = Tune(c.answers, Capacitance(15, TankFor(c.targetLp, Fres)));
        // The same but for the table's 32-bit 1e-6 (uH per H).
        EXPECT_NEAR(tuning.LpTarget / c.targetLp, 1.0, 1e-8);
        const PrimaryTap& tap = tuning.classic;
        ASSERT_EQ(tap.search.turns.has_value(), c.expected.has_value());
        EXPECT_EQ(tuning.cannotTune.has_value(), !c.expected.has_value());
        if (!c.expected) continue;
        EXPECT_NEAR(*tap.search.turns, *c.expected, 1e-5);
        EXPECT_EQ(tap.search.atStep, c.atStep);
        EXPECT_EQ(tap.Lp, TappedPrimaryInductance(c.answers, *tap.search.turns));
        if (!c.atStep) {
            EXPECT_NEAR(tap.Lp / c.targetLp, 1.0, 1e-5);
        }
        EXPECT_EQ(tap.place.turns, *tap.search.turns);
        EXPECT_EQ(tap.tappedPrimary.primaryTurns, *tap.search.turns);
        EXPECT_EQ(tuning.warnings.tapInsideFirstTurn, *c.expected < 1.0);
    }
}

// A search of the loops over very many turns is announced on standard error
// with its size and time, as a long sweep is: 3,163 turns make 5,000,703
// pairs, the first count past the announced 5,000,000; none without a stream.
TEST(ComputeTuning, AnnouncesALongSearchOfTheLoopsTap) {
    const CoilInputs many = CoilAnswers(kFlatSpiral, 6, 20, 0, 3163, 0.001f, 4.5f, 20, 200);
    const RunResults run = RunOf(ComputeFirstPass(many));
    std::ostringstream warnings;
    CalculationOptions options;
    options.warnings = &warnings;
    const TuningResults tuning = ComputeTuning(many, run, Capacitance(10, 2.2), options);
    EXPECT_TRUE(tuning.loops.search.turns.has_value());
    const std::string line = warnings.str();
    EXPECT_EQ(line.rfind("tavro: the tap search by the loops sums 5,000,703 pairs of the "
                         "primary's loops; at ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find(" each, it will take about "), std::string::npos);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

// The loops' tap meets the loops' Lp, which rises through the target across
// it; on the cone the classic formula reads high, so its tap comes visibly
// earlier.
TEST(ComputeTuning, LoopsTapMeetsTheLoopsInductance) {
    const struct {
        const char* name;
        CoilInputs answers;
        double targetLp;
    } cases[] = {
        {"spiral", Spiral(), 12.0},
        {"cone", Cone(), 40.0},
        {"solenoid", Solenoid(), 8.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float Fres = Tune(c.answers, Capacitance(0, 1)).resonance.Fres;
        const TuningResults tuning = Tune(c.answers, Capacitance(0, TankFor(c.targetLp, Fres)));
        ASSERT_TRUE(tuning.loops.search.turns.has_value());
        const float t = *tuning.loops.search.turns;
        EXPECT_TRUE(tuning.loops.search.monotonic);
        const inductance::TapLoopsInductance tapLoops(c.answers);
        auto loopsLp = [&](double turns) { return tapLoops(Store32(turns)); };
        EXPECT_EQ(tuning.loops.Lp, loopsLp(t));
        EXPECT_NEAR(tuning.loops.Lp / tuning.LpTarget, 1.0, 1e-6);
        EXPECT_LT(loopsLp(t - 1e-3), tuning.LpTarget);
        EXPECT_GT(loopsLp(t + 1e-3), tuning.LpTarget);
        ASSERT_TRUE(tuning.classic.search.turns.has_value());
        if (c.answers.coilType == kInvertedCone) {
            EXPECT_GT(t - *tuning.classic.search.turns, 0.1);
        }
    }
}

// With the added capacitance of a table column, the resonance is that
// column of the run's operating table, bit for bit; a 24 x 6 in toroid adds
// the toroid table's own cell.
TEST(ComputeTuning, ResonanceIsTheOperatingTablesColumn) {
    const CoilInputs answers = Elevations(Spiral(), 0, 0);
    const RunResults run = Calculate(answers, RunDefaults{});
    ASSERT_TRUE(run.firstPass.has_value());
    for (size_t i = 0; i < kOperatingColumns; ++i) {
        SCOPED_TRACE(i);
        const TuningResults tuning =
            ComputeTuning(answers, run, Capacitance(run.operating.Ctoroid[i], 10));
        EXPECT_EQ(tuning.toploadFormulaPf, run.operating.Ctoroid[i]);
        EXPECT_FALSE(tuning.toploadExactPf.has_value());
        EXPECT_EQ(tuning.resonance.Fres, run.operating.Fres[i]);
        EXPECT_EQ(tuning.resonance.Cpri, run.operating.Cpri[i]);
        EXPECT_EQ(tuning.resonance.Zpri, run.operating.Zpri[i]);
        EXPECT_EQ(tuning.resonance.Zsec, run.operating.Zsec[i]);
        EXPECT_EQ(tuning.resonance.Qsec, run.operating.Qsec[i]);
        EXPECT_EQ(tuning.resonance.Rac, run.operating.Rac[i]);
    }

    const TuningResults toroid =
        ComputeTuning(answers, run, TuningRequest{Topload{ToroidSize{24, 6}, 0}, 10});
    EXPECT_EQ(toroid.toploadFormulaPf, resonator::ComputeToroidTable().rows[10].picofarads[5]);
    ASSERT_TRUE(toroid.toploadExactPf.has_value());
    EXPECT_NEAR(*toroid.toploadExactPf, 26.21, 0.01);
    EXPECT_EQ(toroid.resonance.Ctoroid, toroid.toploadFormulaPf);
}

// The shortest admitted tap cuts the chain into two pieces; one 32-bit step
// shorter gives one.
TEST(ShortestTap, IsTheFewestTurnsOfTwoPieces) {
    for (const CoilInputs& answers : {Spiral(), Cone(), Solenoid()}) {
        SCOPED_TRACE(answers.coilType);
        const float shortest = ShortestTap(answers);
        EXPECT_NEAR(shortest, 0.04, 1e-6);
        auto pieces = [&](float turns) {
            const CoilInputs tapped = inductance::TappedPrimary(answers, turns);
            return filament::PlanPass(filament::SweptLengths::Of(tapped), 0, tapped)
                .primary.segmentCount;
        };
        EXPECT_EQ(pieces(shortest), 2);
        EXPECT_EQ(pieces(std::nextafter(shortest, 0.0f)), 1);
    }
}

// When no tap tunes, the range the primary can tune: the whole primary's
// Cpri (the operating table's own) to a tap of one turn's; and when the tank
// needs more than the whole winding, the primary that would tune it.
TEST(ComputeTuning, CannotTuneGivesTheTankRange) {
    for (const CoilInputs& answers : {Spiral(), Cone(), Solenoid()}) {
        SCOPED_TRACE(answers.coilType);
        const FirstPassResults first = ComputeFirstPass(answers);
        const TuningResults inRange = ComputeTuning(answers, RunOf(first), Capacitance(20, 1));
        const OperatingColumn& resonance = inRange.resonance;
        for (const double tankNf : {0.5 * resonance.Cpri, 1e6 * resonance.Cpri}) {
            const TuningResults tuning =
                ComputeTuning(answers, RunOf(first), Capacitance(20, tankNf));
            EXPECT_FALSE(tuning.classic.search.turns.has_value());
            ASSERT_TRUE(tuning.cannotTune.has_value());
            const TankRange& range = *tuning.cannotTune;
            EXPECT_EQ(range.shortestTapTurns, std::min(answers.primaryTurns, 1.0f));
            EXPECT_EQ(range.suggested.has_value(), tankNf < range.smallestNf);
            EXPECT_EQ(range.LpWhole, first.Lp);
            EXPECT_EQ(range.LpShortest, TappedPrimaryInductance(answers, range.shortestTapTurns));
            EXPECT_EQ(range.smallestNf, resonance.Cpri);
            EXPECT_EQ(range.largestNf,
                      resonator::PrimaryCapacitance(range.LpShortest, resonance.Fres));
            EXPECT_TRUE(tankNf < range.smallestNf || tankNf > range.largestNf);
        }
        // Just above the whole primary's Cpri (stored in 32 bits, it may lie
        // on either side of Lp), the tap is at the last turn.
        const TuningResults whole =
            ComputeTuning(answers, RunOf(first), Capacitance(20, resonance.Cpri * (1.0 + 1e-6)));
        ASSERT_TRUE(whole.classic.search.turns.has_value());
        EXPECT_NEAR(*whole.classic.search.turns, answers.primaryTurns, 1e-3);
        EXPECT_FALSE(whole.cannotTune.has_value());
    }
}

// The suggested primary, entered as its answers (the turns and the sizes as
// suggested, the rest as before), tunes the tank with a tap within 0.001
// turn of its last turn, for each shape and a tank a little and a lot too
// small.
TEST(ComputeTuning, TheSuggestedPrimaryTunesTheTankAtItsLastTurn) {
    for (const CoilInputs& answers : {Spiral(), Cone(), Solenoid()}) {
        const FirstPassResults first = ComputeFirstPass(answers);
        const double Cpri = ComputeTuning(answers, RunOf(first), Capacitance(20, 1)).resonance.Cpri;
        for (const double share : {0.8, 0.3}) {
            SCOPED_TRACE(std::to_string(answers.coilType) + " at " + std::to_string(share));
            const TuningResults tuning =
                ComputeTuning(answers, RunOf(first), Capacitance(20, share * Cpri));
            ASSERT_TRUE(tuning.cannotTune && tuning.cannotTune->suggested);
            const SuggestedPrimary& p = *tuning.cannotTune->suggested;
            EXPECT_GT(p.turns, answers.primaryTurns);
            EXPECT_EQ(p.turns, Store32(std::round(double{p.turns} * 1000) / 1000));
            EXPECT_GE(p.Lp, tuning.LpTarget);
            CoilInputs entered = answers;
            entered.primaryTurns = p.turns;
            entered.primaryOuterDiameter = entered.enteredOuterDiameter = p.outerDiameterInches;
            entered.primaryHeight = entered.enteredHeight = p.heightInches;
            const FirstPassResults suggested = ComputeFirstPass(entered);
            EXPECT_EQ(suggested.Lp, p.Lp);
            const TuningResults tuned =
                ComputeTuning(entered, RunOf(suggested), Capacitance(20, share * Cpri));
            ASSERT_TRUE(tuned.classic.search.turns.has_value());
            EXPECT_NEAR(*tuned.classic.search.turns, p.turns, 1e-3);
            // The same pitch: a spiral's and a cone's diameters grow, a cone's
            // and a solenoid's height, in proportion to the turns.
            const double share32 = double{p.turns} / answers.primaryTurns;
            EXPECT_NEAR(p.heightInches, answers.primaryHeight * share32, 1e-5 * p.heightInches);
            EXPECT_NEAR(p.outerDiameterInches - answers.primaryInnerDiameter,
                        (answers.primaryOuterDiameter - answers.primaryInnerDiameter) * share32,
                        1e-4);
        }
    }
    // A tank no primary of fewer than 8,190 turns tunes: no suggestion.
    EXPECT_FALSE(SuggestPrimary(Spiral(), 1e15).has_value());
}

// The leads' inductance adds to the winding's at the tap: the tap is where
// the winding has the tuning Lp less the leads'; leads of no length change
// nothing.
TEST(ComputeTuning, TheLeadsTakeTheirShareOfTheTuningLp) {
    for (const CoilInputs& answers : {Spiral(), Cone(), Solenoid()}) {
        SCOPED_TRACE(answers.coilType);
        const RunResults run = RunOf(ComputeFirstPass(answers));
        const double Cpri = ComputeTuning(answers, run, Capacitance(20, 1)).resonance.Cpri;
        TuningRequest request = Capacitance(20, 1.5 * Cpri);
        const TuningResults bare = ComputeTuning(answers, run, request);
        request.leads = Leads{0, std::nullopt};
        const TuningResults none = ComputeTuning(answers, run, request);
        EXPECT_EQ(none.leadsUh, 0);
        EXPECT_EQ(none.classic.search.turns, bare.classic.search.turns);
        EXPECT_EQ(none.loops.search.turns, bare.loops.search.turns);
        request.leads = Leads{24, std::nullopt};
        const TuningResults leads = ComputeTuning(answers, run, request);
        ASSERT_TRUE(leads.leads.has_value());
        EXPECT_EQ(leads.leads->diameterInches, answers.primaryWireDiameter);
        EXPECT_EQ(leads.leadsUh,
                  inductance::StraightWireInductance(24, answers.primaryWireDiameter));
        EXPECT_EQ(leads.LpTarget, bare.LpTarget);
        ASSERT_TRUE(leads.classic.search.turns && bare.classic.search.turns);
        EXPECT_LT(*leads.classic.search.turns, *bare.classic.search.turns);
        EXPECT_NEAR(leads.classic.Lp + leads.leadsUh, leads.LpTarget, 1e-5 * leads.LpTarget);
        EXPECT_NEAR(leads.loops.Lp + leads.leadsUh, leads.LpTarget, 1e-5 * leads.LpTarget);
    }
}

TEST(ComputeTuning, WarnsOfAToroidWithoutAHoleAndOfWindingsThatMeet) {
    const struct {
        float od, d;
        bool notSmaller, noHole, exact;
    } toroids[] = {
        {24, 6, false, false, true}, {8, 4, false, true, false}, {8, 5, false, true, false},
        {8, 8, true, true, false},   {8, 9, true, true, false},
    };
    for (const auto& t : toroids) {
        SCOPED_TRACE(::testing::Message() << t.od << " x " << t.d);
        const TuningResults tuning =
            Tune(Spiral(), TuningRequest{Topload{ToroidSize{t.od, t.d}, 0}, 10});
        EXPECT_EQ(tuning.warnings.circleNotSmaller, t.notSmaller);
        EXPECT_EQ(tuning.warnings.torusWithoutHole, t.noHole);
        EXPECT_EQ(tuning.toploadExactPf.has_value(), t.exact);
    }
    EXPECT_FALSE(Tune(Spiral(), Capacitance(0, 10)).warnings.windingsIntersect.has_value());
    const std::optional<ElevationRange> meet =
        Tune(Cone(), Capacitance(0, 10)).warnings.windingsIntersect;
    ASSERT_TRUE(meet.has_value());
    EXPECT_EQ(meet->firstInches, -2.0f);
    EXPECT_EQ(meet->lastInches, 0.125f);
}

}  // namespace
}  // namespace tavro::calculation
