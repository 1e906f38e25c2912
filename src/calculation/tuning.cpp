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
    TuneToTopCapacitance(tuning, answers, run, addedPf, request.tankCapacitanceNf);
    tuning.warnings.windingsIntersect = inductance::WindingsIntersect(answers);
    return tuning;
}

void TuneToTopCapacitance(TuningResults& tuning, const CoilInputs& answers, const RunResults& run,
                          double addedPf, std::optional<double> tankNf) {
    const float LpWhole = run.firstPass.value_or(FirstPassResults{}).Lp;
    tuning.resonance = resonator::ComputeOperatingColumn(OperatingInputsOf(run), addedPf);
    const float Fres = tuning.resonance.Fres;
    tuning.tankNf = tankNf;
    tuning.classic = {};
    tuning.loops = {};
    tuning.cannotTune.reset();
    tuning.warnings.tapInsideFirstTurn = false;
    if (!tankNf) return;
    tuning.LpTarget = resonator::ResonantInductance(*tankNf, Fres);

    const float whole = answers.primaryTurns;
    const float shortest = ShortestTap(answers);
    const std::function<double(float)> classic = [&](float turns) {
        return double{TappedPrimaryInductance(answers, turns)};
    };
    tuning.classic = TapOf(
        answers, inductance::FindTap(classic, tuning.LpTarget, shortest, whole, kClassicSamples),
        classic);
    const std::function<double(float)> loops = [&](float turns) {
        return inductance::LoopsPrimaryInductance(inductance::TappedPrimary(answers, turns));
    };
    const int32_t loopSamples =
        std::clamp(2 * TruncInt(std::ceil(double{whole})), kFewestLoopSamples, kMostLoopSamples);
    tuning.loops = TapOf(
        answers, inductance::FindTap(loops, tuning.LpTarget, shortest, whole, loopSamples), loops);

    if (!tuning.classic.search.turns) {
        TankRange range;
        range.shortestTapTurns = shortest;
        range.LpShortest = TappedPrimaryInductance(answers, shortest);
        range.LpWhole = LpWhole;
        range.smallestNf = resonator::PrimaryCapacitance(range.LpWhole, Fres);
        range.largestNf = resonator::PrimaryCapacitance(range.LpShortest, Fres);
        tuning.cannotTune = range;
    }
    tuning.warnings.tapInsideFirstTurn =
        tuning.classic.search.turns.has_value() && *tuning.classic.search.turns < 1.0f;
}

void SweepTap(TuningResults& tuning, const RunDefaults& settings, const CalculationOptions& options,
              std::optional<float> targetK) {
    tuning.tapCoupling.reset();
    if (!tuning.classic.search.turns) return;
    // The tapped primary's own run, without the tables nobody reads.
    RunDefaults tapSettings = settings;
    tapSettings.toroidTableSwitch = 0;
    CalculationOptions tapOptions = options;
    tapOptions.progress = nullptr;
    tapOptions.keepRows = true;  // they are the tuning's table, whatever the run keeps
    RunResults tapRun = Calculate(tuning.classic.tappedPrimary, tapSettings, tapOptions);
    TapCoupling coupling;
    if (targetK) coupling.target = SearchTarget(*targetK, tapRun, options.threads);
    coupling.rows = std::move(tapRun.rows);
    coupling.dimensionsAfterSweep = tapRun.dimensionsAfterSweep;
    if (tapRun.firstPass) {
        coupling.Lp = tapRun.firstPass->Lp;
        coupling.Ls = tapRun.firstPass->Ls;
    }
    tuning.tapCoupling = std::move(coupling);
}

}  // namespace tavro::calculation
