#include "calculation/tuning.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calculation/calculation.h"
#include "common/precision.h"
#include "filament/elevation_sweep.h"
#include "inductance/primary_inductance.h"
#include "inductance/primary_tap.h"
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
        tap.Lp = inductance(*search.turns);
    }
    return tap;
}

}  // namespace

float TappedPrimaryInductance(const CoilInputs& answers, float turns) {
    return inductance::PrimaryInductance(
        FirstPassDimensions(inductance::TappedPrimary(answers, turns)));
}

float ShortestTap(const CoilInputs& answers) {
    const float whole = answers.primaryTurns;
    const int32_t perTurn = TapPlan(answers, std::min(whole, 1.0f)).segmentsPerTurn;
    if (perTurn <= 0) return whole;
    float turns = Store32(double{kFewestPieces} / perTurn);
    for (int32_t step = 0; step < kShortestTapSteps && turns < whole &&
                           TapPlan(answers, turns).segmentCount < kFewestPieces;
         ++step) {
        turns = std::nextafter(turns, whole);
    }
    return std::min(turns, whole);
}

TuningResults ComputeTuning(const CoilInputs& answers, const RunResults& run,
                            const TuningRequest& request) {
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
    static_cast<TunedResonance&>(tuning) =
        TuneToTopCapacitance(answers, run, addedPf, request.tankCapacitanceNf);
    tuning.warnings.tapInsideFirstTurn =
        tuning.classic.search.turns.has_value() && *tuning.classic.search.turns < 1.0f;
    tuning.warnings.windingsIntersect = inductance::WindingsIntersect(answers);
    return tuning;
}

TunedResonance TuneToTopCapacitance(const CoilInputs& answers, const RunResults& run,
                                    double addedPf, std::optional<double> tankNf) {
    TunedResonance tuned;
    const float LpWhole = run.firstPass.value_or(FirstPassResults{}).Lp;
    tuned.resonance = resonator::ComputeOperatingColumn(OperatingInputsOf(run), addedPf);
    const float Fres = tuned.resonance.Fres;
    tuned.tankNf = tankNf;
    if (!tankNf) return tuned;
    tuned.LpTarget = resonator::ResonantInductance(*tankNf, Fres);

    const float whole = answers.primaryTurns;
    const float shortest = ShortestTap(answers);
    const std::function<double(float)> classic = [&](float turns) {
        return double{TappedPrimaryInductance(answers, turns)};
    };
    tuned.classic = TapOf(
        answers, inductance::FindTap(classic, tuned.LpTarget, shortest, whole, kClassicSamples),
        classic);
    const std::function<double(float)> loops = [&](float turns) {
        return inductance::LoopsPrimaryInductance(inductance::TappedPrimary(answers, turns));
    };
    const int32_t loopSamples =
        std::clamp(2 * TruncInt(std::ceil(double{whole})), kFewestLoopSamples, kMostLoopSamples);
    tuned.loops = TapOf(
        answers, inductance::FindTap(loops, tuned.LpTarget, shortest, whole, loopSamples), loops);

    if (!tuned.classic.search.turns) {
        TankRange range;
        range.shortestTapTurns = shortest;
        range.LpShortest = TappedPrimaryInductance(answers, shortest);
        range.LpWhole = LpWhole;
        range.smallestNf = resonator::PrimaryCapacitance(range.LpWhole, Fres);
        range.largestNf = resonator::PrimaryCapacitance(range.LpShortest, Fres);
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
    TapAnswer answer;
    answer.byLoops = answers.coilType == kInvertedCone;
    const bool inPlace = inSitu != nullptr && inSitu->tankNf.has_value();
    const TunedResonance& tuned = inPlace ? static_cast<const TunedResonance&>(*inSitu) : tuning;
    answer.by = inPlace ? TapBy::kInPlace : answer.byLoops ? TapBy::kLoops : TapBy::kFormula;
    answer.tap = answer.byLoops ? tuned.loops : tuned.classic;
    answer.FresKilohertz = tuned.resonance.Fres;
    if (answer.tap.search.turns) {
        const std::optional<float> LpAtTap =
            answer.byLoops ? std::optional(Store32(answer.tap.Lp)) : std::nullopt;
        answer.coupling = SweepTap(answer.tap, LpAtTap, settings, options, targetK);
    }
    return answer;
}

}  // namespace tavro::calculation
