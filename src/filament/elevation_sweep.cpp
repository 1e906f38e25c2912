/*
 * Moves the secondary through its elevations and turns each pass's mutual inductance into a row
 * with its coupling. PlanElevations fixes the signed step and the number of passes;
 * RunElevationSweep then plans each pass's geometry from the one before and has it summed by the
 * kernel or by a caller's function. Two callbacks share the sweep's state: one plans passes, the
 * other finishes them in the same order. Lengths go from inches to centimetres and back on every
 * pass, and the rounding carries into the next.
 */
#include "filament/elevation_sweep.h"

#include <cmath>
#include <deque>
#include <span>
#include <vector>

#include "common/precision.h"
#include "common/units.h"
#include "filament/primary_chain.h"
#include "filament/sweep_progress.h"

namespace tavro::filament {

// The step takes its sign from the direction of travel, and both ends count: 0 to 2 by 0.5 gives
// (2 + 0.5 - 0) / 0.5 = 5 passes, and 2 to 0 gives (0 - 0.5 - 2) / -0.5 = 5. Equal ends are
// settled first, since a tiny step would vanish when added to the elevation and leave no pass.
ElevationPlan PlanElevations(float firstElevation, float lastElevation, float elevationStep) {
    const float step = firstElevation > lastElevation ? -elevationStep : elevationStep;
    if (firstElevation == lastElevation && step != 0) return ElevationPlan{step, 1, true};
    const double passes = ((double{lastElevation} + step) - firstElevation) / step;
    // A step of 0 divides to infinity or NaN, which plans no pass.
    if (!std::isfinite(passes)) return ElevationPlan{step, 0, true};
    // The last value turns false at 2^31 passes, more than an int32_t can count.
    return ElevationPlan{step, TruncInt(passes), passes < 2147483648.0};
}

SweptLengths SweptLengths::Of(const CoilInputs& inputs) {
    return SweptLengths{inputs.primaryInnerDiameter, inputs.primaryOuterDiameter,
                        inputs.primaryHeight, inputs.secondaryDiameter, inputs.secondaryHeight};
}

CoilInputs SweptLengths::In(CoilInputs inputs) const {
    inputs.primaryInnerDiameter = primaryInnerDiameter;
    inputs.primaryOuterDiameter = primaryOuterDiameter;
    inputs.primaryHeight = primaryHeight;
    inputs.secondaryDiameter = secondaryDiameter;
    inputs.secondaryHeight = secondaryHeight;
    return inputs;
}

SweptLengths SweptLengths::IntoCentimetres() const {
    return SweptLengths{InchesToCentimetres(primaryInnerDiameter),
                        InchesToCentimetres(primaryOuterDiameter),
                        InchesToCentimetres(primaryHeight), InchesToCentimetres(secondaryDiameter),
                        InchesToCentimetres(secondaryHeight)};
}

SweptLengths SweptLengths::IntoInches() const {
    return SweptLengths{CentimetresToInches(primaryInnerDiameter),
                        CentimetresToInches(primaryOuterDiameter),
                        CentimetresToInches(primaryHeight), CentimetresToInches(secondaryDiameter),
                        CentimetresToInches(secondaryHeight)};
}

// Only the turn counts are read from `turns`; its lengths are ignored, because `inches` holds
// those the previous pass left.
PassGeometry PlanPass(const SweptLengths& inches, float positionInches, const CoilInputs& turns) {
    PassGeometry pass{};
    pass.centimetres = inches.IntoCentimetres();
    pass.positionCm = InchesToCentimetres(positionInches);
    const SweptLengths& cm = pass.centimetres;
    pass.secondary = PlanSecondary(cm.secondaryDiameter, turns.secondaryTurns);
    pass.primary = PlanPrimary(cm.primaryInnerDiameter, cm.primaryOuterDiameter, cm.primaryHeight,
                               turns.primaryTurns);
    return pass;
}

// The chain must be in `store` before the kernel sums over it.
double SumPass(const PassGeometry& pass, float secondaryTurns, SegmentStore& store,
               MutualInductanceKernel& kernel) {
    BuildPrimaryChain(pass.primary, store);
    return kernel.Sum(pass.primary, store, pass.secondary, pass.centimetres.secondaryHeight,
                      secondaryTurns, pass.positionCm);
}

// M over the square root of Lp x Ls, all in one unit: M = 30 with Lp = 100 and Ls = 900 gives 30 /
// 300 = 0.1. The product is taken in double and only the result narrowed.
float Coupling(double M, const SelfInductances& self) {
    return Store32(M / std::sqrt(double{self.Lp} * self.Ls));
}

// Returns the lengths in inches as the last pass left them, or as entered when the plan has no
// pass; then no callback runs either.
SweptLengths RunElevationSweep(const CoilInputs& inputs, const ElevationPlan& plan,
                               const FirstPassWork& firstPass, const RowWork& row,
                               const SweepOptions& options) {
    SweptLengths lengths = SweptLengths::Of(inputs);  // inches between passes
    if (plan.passes <= 0) {
        return lengths;
    }

    // A pass's lengths and position follow from the pass before's alone, not
    // from its sum, so the passes are planned ahead of their sums.
    float currentElevation = inputs.firstElevation;  // inches
    // Kept for the whole sweep: `firstPass` needs this geometry when the first sum is done, and by
    // then later passes may have been planned.
    const PassGeometry first = PlanPass(lengths, currentElevation, inputs);
    std::deque<float> positions;  // inches, of the passes planned and not yet ended
    int32_t planned = 0;
    // Must be called once for each pass, in order, as every call moves the lengths and the
    // elevation on. The elevation is narrowed to float after each step, so it can differ slightly
    // from the first elevation plus a multiple of the step.
    const std::function<PassToSum()> nextPass = [&] {
        const PassGeometry pass =
            planned == 0 ? first : PlanPass(lengths, currentElevation, inputs);
        ++planned;
        lengths = pass.centimetres.IntoInches();
        positions.push_back(CentimetresToInches(pass.positionCm));
        currentElevation = Store32(double{currentElevation} + plan.step);
        return PassToSum{pass.primary, pass.secondary, pass.centimetres.secondaryHeight,
                         inputs.secondaryTurns, pass.positionCm};
    };

    SweepProgress progress(options.progress, plan.passes, options.warnings);
    int32_t elevationCounter = 1;  // the pass whose sum is being finished
    const auto startPass = [&] {
        progress.StartPass(elevationCounter);
        if (options.observer) options.observer(elevationCounter, plan.passes, 0.0);
    };

    SelfInductances self{0, 0};
    // Takes the oldest planned position, so sums must end in the order their passes were planned.
    const std::function<void(double)> passDone = [&](double M) {
        progress.EndPass();
        const float position = positions.front();
        positions.pop_front();
        // The self-inductances are found once, before the first row goes out, and serve every
        // later row's coupling.
        if (elevationCounter == 1 && firstPass) {
            self = firstPass(first);
        }
        if (row) row(CouplingRow{position, M, Coupling(M, self)});
        if (elevationCounter < plan.passes) {
            ++elevationCounter;
            startPass();
        }
    };

    if (options.passSum) {
        // Each pass summed outside, from the lengths the passes before left.
        startPass();
        for (int32_t pass = 0; pass < plan.passes; ++pass) {
            // Copied before nextPass moves both on. Its returned pass is not used here; the call
            // is for the new lengths and for the position that passDone takes off the queue.
            const SweptLengths before = lengths;
            const float elevation = currentElevation;
            nextPass();
            passDone(options.passSum(inputs, before, elevation));
        }
        return lengths;
    }

    const std::vector<int> processors = AllowedProcessors();
    const int32_t threads =
        SweepThreadCount(options.threads.count, static_cast<int32_t>(processors.size()),
                         plan.passes, first.primary.segmentCount, first.secondary.segmentCount);
    MutualInductanceKernel kernel(
        threads, options.threads.lanes.value_or(FastestLanePath()),
        options.threads.bind ? std::span<const int>(processors) : std::span<const int>());
    // The hook is set only when someone watches. It reports the pass being finished, not those
    // planned ahead.
    if (options.progress != nullptr || options.observer) {
        kernel.SetProgressHook([&](double passFraction) {
            progress.Update(passFraction);
            if (options.observer) {
                options.observer(elevationCounter, plan.passes, passFraction);
            }
        });
    }
    startPass();
    kernel.SumPasses(plan.passes, nextPass, passDone);
    return lengths;
}

}  // namespace tavro::filament
