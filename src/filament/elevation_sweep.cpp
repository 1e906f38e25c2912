#include "filament/elevation_sweep.h"

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/precision.h"
#include "common/units.h"
#include "filament/constants.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "filament/sweep_progress.h"
#include "filament/sweep_records.h"
#include "filament/winding_plan.h"
#include "filament/wire_length.h"

namespace tavro::filament {
namespace {

void IntoCentimetres(float& length) { length = InchesToCentimetres(length); }
void IntoInches(float& length) { length = CentimetresToInches(length); }

}  // namespace

ElevationPlan PlanElevations(float firstElevation, float lastElevation, float elevationStep) {
    const float step = firstElevation > lastElevation ? -elevationStep : elevationStep;
    const double passes = ((double{lastElevation} + step) - firstElevation) / step;
    return ElevationPlan{step, std::isfinite(passes) ? TruncInt(passes) : 0};
}

void RunElevationSweep(CoilInputs& inputs, float elevationStep, report::Outputs& out,
                       const FirstPassWork& firstPass, const SweepOptions& options) {
    const ElevationPlan plan =
        PlanElevations(inputs.firstElevation, inputs.lastElevation, elevationStep);
    if (plan.passes <= 0) {
        return;
    }

    auto store = std::make_unique<SegmentStore>();
    // Made on the first pass, when the sizes of the chains are known.
    std::optional<MutualInductanceKernel> kernel;
    SweepProgress progress(options.progress, plan.passes);

    FirstPassLengths lengths{0, 0};
    SelfInductances self{0, 0};
    int32_t elevationCounter = 0;
    float currentElevation = inputs.firstElevation;  // inches
    for (int32_t passesLeft = plan.passes; passesLeft > 0; --passesLeft) {
        ++elevationCounter;
        float position = currentElevation;

        IntoCentimetres(inputs.primaryInnerDiameter);
        IntoCentimetres(inputs.primaryOuterDiameter);
        IntoCentimetres(inputs.primaryHeight);
        IntoCentimetres(inputs.secondaryDiameter);
        IntoCentimetres(inputs.secondaryHeight);
        IntoCentimetres(position);

        const WindingPlan secondary =
            PlanSecondary(inputs.secondaryDiameter, inputs.secondaryTurns);
        const WindingPlan primary =
            PlanPrimary(inputs.primaryInnerDiameter, inputs.primaryOuterDiameter,
                        inputs.primaryHeight, inputs.primaryTurns);
        const bool atFirstElevation = currentElevation == inputs.firstElevation;
        const float primaryLengthCm = BuildPrimaryChain(primary, *store, atFirstElevation);
        if (atFirstElevation) {
            lengths.primaryWireLengthCm = primaryLengthCm;
            lengths.secondaryWireLengthCm = SecondaryWireLength(
                secondary.startRadiusCm, inputs.secondaryHeight, inputs.secondaryTurns);
        }

        if (!kernel) {
            const std::vector<int> processors = AllowedProcessors();
            const int32_t threads =
                SweepThreadCount(options.threads.count, static_cast<int32_t>(processors.size()),
                                 plan.passes, primary.segmentCount, secondary.segmentCount);
            kernel.emplace(
                threads, MutualInductanceKernel::FastestPath(),
                options.threads.bind ? std::span<const int>(processors) : std::span<const int>());
            if (options.progress != nullptr) {
                kernel->SetProgressHook(
                    [&progress](double passFraction) { progress.Update(passFraction); });
            }
        }
        progress.StartPass(elevationCounter);
        const double M = kernel->Sum(primary, *store, secondary, inputs.secondaryHeight,
                                     inputs.secondaryTurns, position);
        progress.Hide();

        IntoInches(inputs.primaryInnerDiameter);
        IntoInches(inputs.primaryOuterDiameter);
        IntoInches(inputs.secondaryHeight);
        IntoInches(inputs.secondaryDiameter);
        IntoInches(position);
        IntoInches(inputs.primaryHeight);

        if (elevationCounter == 1 && firstPass) {
            self = firstPass(lengths);
        }
        // No guard: Lp Ls of 0 gives an infinite K, a negative product NaN.
        const float K = Store32(M / std::sqrt(double{self.Lp} * self.Ls));
        WriteCouplingRow(out, position, M, K);

        currentElevation = Store32(double{currentElevation} + plan.step);
    }
}

}  // namespace tavro::filament
