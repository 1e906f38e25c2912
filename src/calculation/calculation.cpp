/*
 * Runs a whole calculation in one fixed order: the elevations are planned, the sweep runs and
 * calls back with its first pass and its rows, and the operating table is built from what the
 * sweep left behind. RunResults is the shared state: the callbacks fill it during the sweep, and
 * the later steps read it once the sweep has returned. The first pass can also be computed alone,
 * without a sweep. The target search works afterwards on a finished RunResults and depends on the
 * rows kept in it.
 */
#include "calculation/calculation.h"

#include <memory>

#include "common/units.h"
#include "filament/elevation_sweep.h"
#include "filament/primary_chain.h"
#include "filament/target_elevations.h"
#include "filament/wire_length.h"
#include "inductance/primary_inductance.h"
#include "inductance/solenoid.h"
#include "resonator/dc_resistance.h"
#include "resonator/figure_of_merit.h"
#include "resonator/medhurst.h"
#include "resonator/operating_table.h"
#include "resonator/toroid_table.h"

namespace tavro::calculation {
namespace {

// Adds one message per argument, so two values out of range give two messages with the same
// source, in the order they were found.
void Note(std::vector<RunMessage>* messages, RunMessage::Source source,
          const inductance::OutOfRangeArguments& arguments) {
    if (messages == nullptr) return;
    for (const float x : arguments) {
        messages->push_back(RunMessage{source, x});
    }
}

}  // namespace

FirstPassResults ComputeFirstPass(const CoilInputs& inputs, const filament::PassGeometry& pass,
                                  std::vector<RunMessage>* messages) {
    // The first pass measures both wires from its geometry in centimetres and
    // reads everything else after the lengths are back in inches.
    FirstPassResults first;
    first.primaryWireLengthCm = filament::PrimaryWireLength(pass.primary);
    // Radius and height come from the pass in centimetres; the turns are a plain count, so they
    // are taken as entered.
    first.secondaryWireLengthCm = filament::SecondaryWireLength(
        pass.secondary.startRadiusCm, pass.centimetres.secondaryHeight, inputs.secondaryTurns);
    first.dimensions = FirstPassDimensions(inputs);
    // From here on read `coil`, not `inputs`: the round trip through centimetres can change a
    // length's last digits, and Lp and Ls must come from the converted values.
    const CoilInputs& coil = first.dimensions;

    inductance::OutOfRangeArguments outOfRange;
    first.Lp = inductance::PrimaryInductance(coil, &outOfRange);
    Note(messages, RunMessage::Source::kPrimaryInductance, outOfRange);
    // Emptied between the two calls, so an argument noted for the primary cannot be reported again
    // as the secondary's.
    outOfRange.clear();
    first.Ls = inductance::SolenoidInductance(coil.secondaryDiameter, coil.secondaryHeight,
                                              coil.secondaryTurns, &outOfRange);
    Note(messages, RunMessage::Source::kSecondaryInductance, outOfRange);

    first.secondary.figureOfMerit = resonator::FigureOfMerit(first.Ls, first.Lp);
    first.primaryWireFeet = filament::CentimetresToFeet(first.primaryWireLengthCm);
    first.secondaryWireFeet = filament::CentimetresToFeet(first.secondaryWireLengthCm);
    // Takes the length in feet, so the conversion above has to come first.
    const resonator::DcResistanceResult dc =
        resonator::DcResistance(coil.secondaryWireDiameter, first.secondaryWireFeet);
    first.secondary.gauge = dc.gauge;
    first.secondary.gaugeDiameterInches = dc.gaugeDiameterInches;
    first.secondary.ohmsPer1000Ft = dc.ohmsPer1000Ft;
    first.secondary.dcResistanceOhms = dc.ohms;
    first.secondary.selfCapacitancePf =
        resonator::SelfCapacitance(coil.secondaryHeight, coil.secondaryDiameter);
    return first;
}

// Plans the geometry at the first elevation itself, for callers that have no sweep at hand, such
// as the conductor's resistance in the firing calculation.
FirstPassResults ComputeFirstPass(const CoilInputs& inputs, std::vector<RunMessage>* messages) {
    return ComputeFirstPass(
        inputs,
        filament::PlanPass(filament::SweptLengths::Of(inputs), inputs.firstElevation, inputs),
        messages);
}

CoilInputs FirstPassDimensions(const CoilInputs& inputs) {
    return filament::SweptLengths::Of(inputs).IntoCentimetres().IntoInches().In(inputs);
}

RunResults Calculate(const CoilInputs& inputs, const RunDefaults& settings,
                     const CalculationOptions& options, RunObserver* observer) {
    RunResults results;
    // Planned once: the sweep runs exactly the passes counted here.
    const filament::ElevationPlan plan = filament::PlanElevations(
        inputs.firstElevation, inputs.lastElevation, settings.elevationStep);
    results.elevationStep = plan.step;
    results.passes = plan.passes;

    auto firstPass = [&](const filament::PassGeometry& geometry) {
        // Stored before the observer is told, because the observer is handed the stored figures
        // and messages. The sweep itself gets back just the two inductances.
        results.firstPass = ComputeFirstPass(inputs, geometry, &results.messages);
        if (observer != nullptr) observer->FirstPass(*results.firstPass, results.messages);
        return filament::SelfInductances{results.firstPass->Lp, results.firstPass->Ls};
    };
    auto row = [&](const CouplingRow& coupling) {
        // With keepRows off, `rows` stays empty, and a later SearchTarget on these results has no
        // neighbouring rows to search between.
        if (options.keepRows) results.rows.push_back(coupling);
        if (observer != nullptr) observer->Row(coupling);
    };
    const filament::SweptLengths after = filament::RunElevationSweep(
        inputs, plan, firstPass, row,
        filament::SweepOptions{options.threads, options.progress, options.sweepObserver,
                               options.warnings, options.passSum});
    // Must be set before OperatingInputsOf, which takes the secondary's dimensions from here and
    // not from `inputs`.
    results.dimensionsAfterSweep = after.In(inputs);

    resonator::OperatingInputs operating = OperatingInputsOf(results);
    // OperatingInputsOf leaves these two fields at their neutral values, so the settings have to
    // be filled in before the table is computed.
    operating.Ctoroid = resonator::FillCtoroid(settings.maxTopCapacitance);
    operating.lambdaSwitch = settings.lambdaSwitch;
    results.operating = resonator::ComputeOperatingTable(operating);
    if (resonator::ToroidTableEnabled(settings.toroidTableSwitch)) {
        results.toroid = resonator::ComputeToroidTable();
    }
    return results;
}

resonator::OperatingInputs OperatingInputsOf(const RunResults& results) {
    const FirstPassResults figures = results.firstPass.value_or(FirstPassResults{});
    const CoilInputs& after = results.dimensionsAfterSweep;
    // Filled by position, so the order must follow the struct's declaration. Ls comes before Lp
    // here, the reverse of SelfInductances above.
    return resonator::OperatingInputs{figures.Ls,
                                      figures.Lp,
                                      figures.secondary,
                                      after.secondaryHeight,
                                      after.secondaryDiameter,
                                      after.secondaryWireDiameter,
                                      after.secondaryTurns,
                                      {},
                                      0};
}

TargetSearch SearchTarget(float targetK, const RunResults& results,
                          const filament::ThreadSetting& threads) {
    // The probe is set up at the first new elevation only: a target out of
    // range costs nothing. A bracket needs two rows, so the first pass ran.
    std::unique_ptr<filament::ElevationProbe> probe;
    return filament::FindTargetElevations(results.rows, targetK, [&](float elevationInches) {
        if (!probe) {
            // Built once and reused for each later elevation of this search. A lane path set in
            // `threads` is kept; otherwise FastestLanePath supplies it.
            probe = std::make_unique<filament::ElevationProbe>(
                results.dimensionsAfterSweep, results.firstPass->Lp, results.firstPass->Ls,
                filament::ProbeThreadCount(threads),
                threads.lanes.value_or(filament::FastestLanePath()));
        }
        return probe->At(elevationInches);
    });
}

}  // namespace tavro::calculation
