#include "calculation/in_situ.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/tuning.h"
#include "common/units.h"
#include "inductance/current_sheet.h"
#include "inductance/turn_loops.h"
#include "resonator/in_situ_capacitance.h"
#include "resonator/operating_table.h"
#include "resonator/toroid_capacitance.h"

namespace tavro::calculation {
namespace {

// The field model's bodies in inches, as entered.
resonator::InSituResonator ResonatorOf(const CoilInputs& answers, const InSituPlacement& place,
                                       const InSituRequest& request) {
    resonator::InSituResonator model;
    model.secondaryDiameterInches = answers.secondaryDiameter;
    model.secondaryHeightInches = answers.secondaryHeight;
    model.groundBelowBaseInches = place.groundHeightInches;
    if (request.toroid) {
        model.topload = resonator::InSituTopload{request.toroid->outsideDiameterInches,
                                                 request.toroid->circleDiameterInches,
                                                 place.toroidHeightInches};
    }
    if (place.strikeRail) {
        resonator::InSituStrikeRail rail;
        rail.diameterInches = place.strikeRail->diameterInches;
        rail.heightAboveBaseInches = place.strikeRail->heightInches;
        model.strikeRail = rail;
    }
    if (place.fieldElevationInches) {
        // Every turn as entered, tapped or not: the whole primary stands in
        // the field. Its bottom wire lies the elevation below the winding's.
        const double elevation = *place.fieldElevationInches;
        for (const inductance::CoaxialLoop& loop : inductance::PrimaryTurnLoops(
                 answers.enteredInnerDiameter, answers.enteredOuterDiameter, answers.enteredHeight,
                 answers.primaryTurns)) {
            model.primaryRings.push_back(resonator::InSituRing{
                2.0 * loop.radiusCm / kCmPerInchExact, loop.heightCm / kCmPerInchExact - elevation,
                answers.primaryWireDiameter});
        }
    }
    if (place.formerWall) {
        model.former = resonator::InSituFormer{place.formerWall->thicknessInches,
                                               place.formerWall->permittivity};
    }
    if (place.ceilingHeightInches) model.ceilingInches = *place.ceilingHeightInches;
    if (place.wallRadiusInches) model.wallRadiusInches = *place.wallRadiusInches;
    model.potential = place.quarterWave ? resonator::WindingPotential::kQuarterWave
                                        : resonator::WindingPotential::kLinear;
    if (request.streamerLengthInches) {
        model.streamerPf = resonator::StreamerCapacitancePf(*request.streamerLengthInches);
    }
    return model;
}

// The model's panels are sized to its longest curve: bodies of sizes more
// than this factor apart from the secondary's are not resolved (and a thin
// enough tube beside a long winding takes the quadrature without end).
constexpr double kSizeRange = 1000;

// What lies out of the model's range, as a sentence, or nothing.
std::optional<std::string> RangeProblem(const resonator::InSituResonator& m) {
    const double d = m.secondaryDiameterInches;
    const double h = m.secondaryHeightInches;
    const double smallest = std::min(d, h) / kSizeRange;
    const double largest = std::max(d, h) * kSizeRange;
    struct Length {
        double inches;
        const char* name;
        bool mayBeZero;
    };
    std::vector<Length> lengths = {{m.groundBelowBaseInches, "the ground height", true}};
    if (m.topload) {
        lengths.push_back(
            {m.topload->outsideDiameterInches, "the toroid's outside diameter", false});
        lengths.push_back({m.topload->tubeDiameterInches, "the toroid's tube diameter", false});
        lengths.push_back({m.topload->heightAboveTopInches, "the toroid's height", true});
    }
    if (m.strikeRail) {
        lengths.push_back({m.strikeRail->diameterInches, "the strike rail's diameter", false});
        lengths.push_back({m.strikeRail->heightAboveBaseInches, "the strike rail's height", true});
    }
    if (m.former) lengths.push_back({m.former->wallInches, "the former's wall", false});
    for (const resonator::InSituRing& ring : m.primaryRings) {
        lengths.push_back({ring.diameterInches, "the primary's diameter", false});
        lengths.push_back({ring.wireDiameterInches, "the primary's wire diameter", false});
        lengths.push_back({std::fabs(ring.heightAboveBaseInches), "the field elevation", true});
    }
    if (m.ceilingInches) lengths.push_back({*m.ceilingInches, "the ceiling's height", false});
    if (m.wallRadiusInches) lengths.push_back({*m.wallRadiusInches, "the wall's radius", false});
    for (const Length& l : lengths) {
        if (l.inches > largest || (!l.mayBeZero && l.inches < smallest)) {
            return std::string(l.name) +
                   " is out of the model's range, a thousandth of the secondary's smaller "
                   "dimension "
                   "to a thousand times its larger";
        }
    }
    return std::nullopt;
}

// What keeps the model from being made, by the sizes first: a placement
// check on sizes out of range can be defeated by rounding (a toroid of 1e30
// in seems to reach the ground).
std::optional<std::string> ModelProblem(const resonator::InSituResonator& model,
                                        double lsMicrohenries) {
    if (std::optional<std::string> problem = RangeProblem(model)) return problem;
    return resonator::InSituProblem(model, lsMicrohenries);
}

}  // namespace

InSituPlacement PlacePrimary(InSituPlacement placement, const CoilInputs& answers,
                             const std::optional<TargetSearch>& target) {
    if (placement.primary != PrimaryPlacement::kByTheRun) return placement;
    // Of several crossings the highest, where the answer line sets the base.
    const CouplingRow* highest = nullptr;
    if (target) {
        for (const CouplingRow& row : target->crossings) {
            if (highest == nullptr || row.positionInches > highest->positionInches) highest = &row;
        }
    }
    if (highest != nullptr) {
        placement.fieldElevationInches = highest->positionInches;
        placement.primary = PrimaryPlacement::kTargetK;
    } else {
        placement.fieldElevationInches = answers.firstElevation;
        placement.primary =
            target ? PrimaryPlacement::kTargetNotReached : PrimaryPlacement::kFirstElevation;
    }
    return placement;
}

InSituResults ComputeInSitu(const CoilInputs& answers, const RunResults& run,
                            const InSituRequest& request) {
    InSituResults result;
    result.toroid = request.toroid;
    result.placement = PlacePrimary(request.placement, answers, std::nullopt);
    const FirstPassResults first = run.firstPass.value_or(FirstPassResults{});
    result.medhurstPf = first.secondary.selfCapacitancePf;
    result.lsMicrohenries = first.Ls;
    const double reportToploadPf = request.toroid ? resonator::ToroidFormulaCapacitanceInches(
                                                        request.toroid->outsideDiameterInches,
                                                        request.toroid->circleDiameterInches)
                                                  : 0.0;
    result.report = resonator::ComputeOperatingColumn(OperatingInputsOf(run), reportToploadPf);
    result.reportAlone = resonator::ComputeOperatingColumn(OperatingInputsOf(run), 0.0);

    resonator::InSituResonator model = ResonatorOf(answers, result.placement, request);
    result.problem = ModelProblem(model, first.Ls);
    // A primary the run placed itself that cannot stand there is left out,
    // so that a resonator that stands without it still gets its figures.
    if (result.problem && !model.primaryRings.empty() &&
        result.placement.primary != PrimaryPlacement::kAsGiven) {
        resonator::InSituResonator bare = model;
        bare.primaryRings.clear();
        if (!ModelProblem(bare, first.Ls)) {
            result.primaryLeftOut = std::move(result.problem);
            result.problem.reset();
            model = std::move(bare);
        }
    }
    if (result.problem) return result;
    try {
        result.capacitance =
            resonator::ComputeInSituCapacitance(model, WindingBandRow(answers, first.Ls));
    } catch (const std::runtime_error& error) {
        result.problem = error.what();
        return result;
    }

    // The resonance and the taps as the tuning finds them, for the capacitance
    // that resonates with the report's Ls at the mode's frequency, less the
    // report's self-capacitance.
    const InSituCapacitance& c = result.capacitance;
    const double resonatingPf = c.inductanceMicrohenries * c.totalPf / first.Ls;
    const double leadsMicrohenries =
        request.leads ? LeadsInductance(LeadsOf(answers, *request.leads)) : 0.0;
    static_cast<TunedResonance&>(result) = TuneToTopCapacitance(
        answers, run, resonatingPf - double{result.medhurstPf}, request.tankNf, leadsMicrohenries);
    if (request.measuredFresKilohertz) {
        // 1 / (2 pi f)^2 Ls, with f in kHz and Ls in uH, in pF.
        const double f = *request.measuredFresKilohertz;
        result.measuredFresKilohertz = f;
        result.measuredTotalPf =
            1e12 / (4.0 * std::numbers::pi * std::numbers::pi * f * f * double{first.Ls});
        result.measured =
            TuneToTopCapacitance(answers, run, result.measuredTotalPf - double{result.medhurstPf},
                                 request.tankNf, leadsMicrohenries);
    }
    if (request.streamerLengthInches) {
        result.streamerLengthInches = request.streamerLengthInches;
        const double streamerPf = c.streamerInductanceMicrohenries * c.streamerTotalPf / first.Ls;
        result.streamer = TuneToTopCapacitance(answers, run, streamerPf - double{result.medhurstPf},
                                               request.tankNf, leadsMicrohenries);
    }
    return result;
}

std::vector<double> WindingBandRow(const CoilInputs& answers, double lsMicrohenries) {
    std::vector<double> row = inductance::CurrentSheetBandShares(
        double{answers.secondaryDiameter} / double{answers.secondaryHeight},
        resonator::kInSituCurrentBands);
    for (double& band : row) band *= lsMicrohenries;
    return row;
}

}  // namespace tavro::calculation
