#include "calculation/tuning.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <utility>

#include "calculation/calculation.h"
#include "common/grouped_digits.h"
#include "common/precision.h"
#include "common/units.h"
#include "filament/elevation_sweep.h"
#include "filament/primary_chain.h"
#include "filament/sweep_progress.h"
#include "inductance/primary_inductance.h"
#include "inductance/primary_shape.h"
#include "inductance/primary_tap.h"
#include "inductance/straight_wire.h"
#include "inductance/winding_clearance.h"
#include "resonator/operating_table.h"
#include "resonator/toroid_capacitance.h"

namespace tavro::calculation {
namespace {

// The classic inductance costs well under a microsecond; the loops' grows as
// the square of the turns, so they are sampled about twice a turn.
constexpr int32_t kClassicSamples = 1024;
constexpr int32_t kFewestLoopSamples = 8;
constexpr int32_t kMostLoopSamples = 256;
constexpr int32_t kFewestPieces = 2;
constexpr int32_t kShortestTapSteps = 8;  // 32-bit steps up from 2 / pieces per turn
// The loops' running sums take turns^2 / 2 pair terms, each a fraction of a
// microsecond: a search past this many (about 3,200 turns, a second or two)
// is announced on standard error with the time it will take, as a long
// sweep is.
constexpr int64_t kWarnedTapPairs = 5'000'000;
constexpr int32_t kTimedPairs = 2000;

// The line announcing a long search of the loops' tap, with its time from
// that of a few pair terms of the winding's own loops.
void AnnounceTapSearch(const CoilInputs& answers, const inductance::TapLoopsInductance& loops,
                       const CalculationOptions& options) {
    if (options.warnings == nullptr || loops.PairCount() <= kWarnedTapPairs) return;
    const double inner = answers.enteredInnerDiameter / 2.0 * kCmPerInchExact;
    const double outer = answers.enteredOuterDiameter / 2.0 * kCmPerInchExact;
    const double height = answers.enteredHeight * kCmPerInchExact;
    const auto start = std::chrono::steady_clock::now();
    double sum = 0.0;
    for (int32_t i = 0; i < kTimedPairs; ++i) {
        const double share = (i + 0.5) / kTimedPairs;
        sum += inductance::LoopMutualInductance(inner, inner + (outer - inner) * share,
                                                height * share + 1e-3);
    }
    volatile double kept = sum;  // the timed sums are not optimised away
    static_cast<void>(kept);
    const double perPair =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        kTimedPairs;
    // On a terminal the console's last line is still open: start below it.
    *options.warnings << (options.progress != nullptr ? "\n" : "")
                      << "tavro: the tap search by the loops sums "
                      << GroupedDigits(loops.PairCount()) << " pairs of the primary's loops; at "
                      << filament::PassTime(perPair) << " each, it will take about "
                      << filament::Duration(perPair * static_cast<double>(loops.PairCount()))
                      << ".\n"
                      << std::flush;
}

// The primary's chain as the first pass plans it for the tapped primary.
filament::WindingPlan TapPlan(const CoilInputs& answers, float turns) {
    const CoilInputs tapped = inductance::TappedPrimary(answers, turns);
    return filament::PlanPass(filament::SweptLengths::Of(tapped), tapped.firstElevation, tapped)
        .primary;
}

PrimaryTap TapOf(const CoilInputs& answers, const TapSearch& search,
                 const std::function<double(float)>& inductance) {
    PrimaryTap tap;
    tap.search = search;
    if (search.turns) {
        tap.tappedPrimary = inductance::TappedPrimary(answers, *search.turns);
        tap.place = inductance::PlaceOfTap(tap.tappedPrimary);
        tap.place.conductorInches = Store32(
            double{filament::PrimaryWireLength(TapPlan(answers, *search.turns))} / kCmPerInch);
        tap.Lp = inductance(*search.turns);
    }
    return tap;
}

// The dialogue takes fewer turns than this.
constexpr float kMostPrimaryTurns = 8190;
constexpr double kSuggestedTurnStep = 1000;  // the suggestion's turns to 0.001 turn

}  // namespace

std::optional<SuggestedPrimary> SuggestPrimary(const CoilInputs& answers, double targetLp) {
    const auto Lp = [&](float turns) { return TappedPrimaryInductance(answers, turns); };
    // Wound on at the same pitch until the formula reaches the target, then
    // halved down to neighbouring 32-bit counts: the fewest turns reaching it.
    float low = answers.primaryTurns;
    float high = low;
    while (!(Lp(high) >= targetLp)) {
        low = high;
        if (high >= kMostPrimaryTurns) return std::nullopt;
        high = std::min(Store32(2.0 * double{high}), kMostPrimaryTurns);
    }
    for (;;) {
        const float middle = Store32((double{low} + high) / 2.0);
        if (middle == low || middle == high) break;
        (Lp(middle) >= targetLp ? high : low) = middle;
    }
    // Rounded up to what the block shows, while the formula still reaches
    // the target there (it rises with the turns past the narrow branch).
    float turns = Store32(std::ceil(double{high} * kSuggestedTurnStep) / kSuggestedTurnStep);
    if (!(Lp(turns) >= targetLp)) turns = high;
    const CoilInputs primary = inductance::TappedPrimary(answers, turns);
    return SuggestedPrimary{turns, primary.primaryOuterDiameter, primary.primaryHeight, Lp(turns)};
}

// Sends the tapped primary through the first pass's round trip in centimetres, so the value agrees
// with the Lp that SweepTap's run of the same tap finds.
float TappedPrimaryInductance(const CoilInputs& answers, float turns) {
    return inductance::PrimaryInductance(
        FirstPassDimensions(inductance::TappedPrimary(answers, turns)));
}

float ShortestTap(const CoilInputs& answers) {
    const float whole = answers.primaryTurns;
    // One turn, or the whole winding when it is shorter, is planned just to learn how many
    // segments a turn is cut into.
    const int32_t perTurn = TapPlan(answers, std::min(whole, 1.0f)).segmentsPerTurn;
    // Avoids dividing by zero below; the whole winding is then the only tap offered.
    if (perTurn <= 0) return whole;
    float turns = Store32(double{kFewestPieces} / perTurn);
    // With 20 segments per turn the start is 2 / 20 = 0.1 turn. Rounding may leave that just short
    // of two segments, so it is moved up one 32-bit value at a time, for a few steps at most.
    for (int32_t step = 0; step < kShortestTapSteps && turns < whole &&
                           TapPlan(answers, turns).segmentCount < kFewestPieces;
         ++step) {
        turns = std::nextafter(turns, whole);
    }
    return std::min(turns, whole);
}

TuningResults ComputeTuning(const CoilInputs& answers, const RunResults& run,
                            const TuningRequest& request, const CalculationOptions& options) {
    TuningResults tuning;
    double addedPf = request.topload.picofarads;
    if (const std::optional<ToroidSize>& toroid = request.topload.toroid) {
        const float od = toroid->outsideDiameterInches;
        const float d = toroid->circleDiameterInches;
        tuning.toroid = toroid;
        addedPf = resonator::ToroidFormulaCapacitanceInches(od, d);
        tuning.toploadExactPf = resonator::IsolatedTorusCapacitance(od, d);
        tuning.warnings.circleNotSmaller = !(d < od);
        tuning.warnings.torusWithoutHole = !(2.0 * double{d} < od);
    }
    tuning.toploadFormulaPf = addedPf;
    if (request.leads) tuning.leads = LeadsOf(answers, *request.leads);
    static_cast<TunedResonance&>(tuning) =
        TuneToTopCapacitance(answers, run, addedPf, request.tankCapacitanceNf,
                             tuning.leads ? LeadsInductance(*tuning.leads) : 0.0, options);
    tuning.warnings.tapInsideFirstTurn =
        tuning.classic.search.turns.has_value() && *tuning.classic.search.turns < 1.0f;
    tuning.warnings.windingsIntersect = inductance::WindingsIntersect(answers);
    return tuning;
}

Leads LeadsOf(const CoilInputs& answers, const Leads& given) {
    Leads leads = given;
    if (!leads.diameterInches) leads.diameterInches = answers.primaryWireDiameter;
    return leads;
}

double LeadsInductance(const Leads& leads) {
    return inductance::StraightWireInductance(leads.lengthInches, leads.diameterInches.value_or(0));
}

TunedResonance TuneToTopCapacitance(const CoilInputs& answers, const RunResults& run,
                                    double addedPf, std::optional<double> tankNf, double leadsUh,
                                    const CalculationOptions& options) {
    TunedResonance tuned;
    tuned.leadsUh = leadsUh;
    const float LpWhole = run.firstPass.value_or(FirstPassResults{}).Lp;
    tuned.resonance = resonator::ComputeOperatingColumn(OperatingInputsOf(run), addedPf);
    const float Fres = tuned.resonance.Fres;
    tuned.tankNf = tankNf;
    if (!tankNf) return tuned;
    tuned.LpTarget = resonator::ResonantInductance(*tankNf, Fres);
    const double windingTarget = tuned.LpTarget - leadsUh;  // the winding's share

    const float whole = answers.primaryTurns;
    const float shortest = ShortestTap(answers);
    const std::function<double(float)> classic = [&](float turns) {
        return double{TappedPrimaryInductance(answers, turns)};
    };
    tuned.classic = TapOf(
        answers, inductance::FindTap(classic, windingTarget, shortest, whole, kClassicSamples),
        classic);
    const inductance::TapLoopsInductance tapLoops(answers);
    AnnounceTapSearch(answers, tapLoops, options);
    const std::function<double(float)> loops = [&](float turns) { return tapLoops(turns); };
    const int32_t loopSamples =
        std::clamp(2 * TruncInt(std::ceil(double{whole})), kFewestLoopSamples, kMostLoopSamples);
    tuned.loops = TapOf(
        answers, inductance::FindTap(loops, windingTarget, shortest, whole, loopSamples), loops);

    if (!tuned.classic.search.turns) {
        TankRange range;
        range.shortestTapTurns = std::min(whole, 1.0f);
        range.LpShortest = TappedPrimaryInductance(answers, range.shortestTapTurns);
        range.LpWhole = LpWhole;
        // The tanks that tune the winding with its leads.
        const auto withLeads = [&](float Lp) { return Store32(double{Lp} + leadsUh); };
        range.smallestNf = resonator::PrimaryCapacitance(withLeads(range.LpWhole), Fres);
        range.largestNf = resonator::PrimaryCapacitance(withLeads(range.LpShortest), Fres);
        if (windingTarget > LpWhole) range.suggested = SuggestPrimary(answers, windingTarget);
        tuned.cannotTune = range;
    }
    return tuned;
}

TapCoupling SweepTap(const PrimaryTap& tap, std::optional<float> LpAtTap,
                     const RunDefaults& settings, const CalculationOptions& options,
                     std::optional<float> targetK) {
    // The tapped primary's own run, without the tables nobody reads.
    RunDefaults tapSettings = settings;
    tapSettings.toroidTableSwitch = 0;
    CalculationOptions tapOptions = options;
    tapOptions.progress = nullptr;
    tapOptions.keepRows = true;  // they are the tuning's table, whatever the run keeps
    RunResults tapRun = Calculate(tap.tappedPrimary, tapSettings, tapOptions);
    if (LpAtTap && tapRun.firstPass) {
        // The same M with the other model's Lp: K as the sweep forms it.
        tapRun.firstPass->Lp = *LpAtTap;
        const filament::SelfInductances self{*LpAtTap, tapRun.firstPass->Ls};
        for (CouplingRow& row : tapRun.rows) row.K = filament::Coupling(row.M, self);
    }
    TapCoupling coupling;
    if (targetK) coupling.target = SearchTarget(*targetK, tapRun, options.threads);
    coupling.rows = std::move(tapRun.rows);
    coupling.dimensionsAfterSweep = tapRun.dimensionsAfterSweep;
    if (tapRun.firstPass) {
        coupling.Lp = tapRun.firstPass->Lp;
        coupling.Ls = tapRun.firstPass->Ls;
    }
    return coupling;
}

TapAnswer AnswerTheTank(const CoilInputs& answers, const TuningResults& tuning,
                        const InSituResults* inSitu, const RunDefaults& settings,
                        const CalculationOptions& options, std::optional<float> targetK) {
    const bool inPlace = inSitu != nullptr && inSitu->tankNf.has_value();
    const TunedResonance& tuned = inPlace ? static_cast<const TunedResonance&>(*inSitu) : tuning;
    return AnswerAt(answers, tuned, inPlace, settings, options, targetK);
}

TapAnswer AnswerAt(const CoilInputs& answers, const TunedResonance& tuned, bool inPlace,
                   const RunDefaults& settings, const CalculationOptions& options,
                   std::optional<float> targetK) {
    TapAnswer answer;
    const inductance::PrimaryShape* shape = inductance::FindPrimaryShape(answers.coilType);
    answer.byLoops = shape != nullptr && !shape->loopsLeadNote.empty();
    answer.by = inPlace ? TapBy::kInPlace : answer.byLoops ? TapBy::kLoops : TapBy::kFormula;
    answer.tap = answer.byLoops ? tuned.loops : tuned.classic;
    answer.FresKilohertz = tuned.resonance.Fres;
    if (!answer.tap.search.turns && tuned.cannotTune) {
        answer.tankRange = tuned.cannotTune;
        answer.suggested = tuned.cannotTune->suggested;
    }
    if (answer.tap.search.turns) {
        const std::optional<float> LpAtTap =
            answer.byLoops ? std::optional(Store32(answer.tap.Lp)) : std::nullopt;
        answer.coupling = SweepTap(answer.tap, LpAtTap, settings, options, targetK);
    }
    return answer;
}

}  // namespace tavro::calculation
