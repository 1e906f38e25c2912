/*
 * Sets a run's Lp, M, K and self-capacitance beside figures from independent models. The first
 * pass's Ls is shared by all of them: it enters each K and each resonance, so those differ only by
 * Lp, M or capacitance. Lp comes before the rows because its root with Ls divides every M, and the
 * helix goes on to the rows only if its own Lp succeeded. One work counter runs through all the
 * helix integrals, so what Lp spends is gone for the rows.
 */
#include "calculation/second_opinion.h"

#include <cmath>
#include <vector>

#include "common/units.h"
#include "inductance/coaxial_loops.h"
#include "inductance/helix_neumann.h"
#include "inductance/primary_shape.h"
#include "inductance/primary_tap.h"
#include "inductance/rosa_correction.h"
#include "inductance/turn_loops.h"
#include "resonator/knight_capacitance.h"
#include "resonator/unloaded_resonance.h"

namespace tavro::calculation {
namespace {

// mu0 / 8 pi in microhenries per centimetre: the inside of a round wire
// carrying an even current, which a current on its surface does not have.
constexpr double kInsideOfWireMicrohenryPerCm = kMu0Over4PiMicrohenriesPerCm / 2.0;
static_assert(kInsideOfWireMicrohenryPerCm == 0.5e-3);

}  // namespace

SecondOpinion ComputeSecondOpinion(const CoilInputs& entered, const FirstPassResults& firstPass,
                                   std::span<const CouplingRow> rows, double formerPermittivity,
                                   double helixWorkBudget) {
    SecondOpinion opinion;
    opinion.Lp = firstPass.Lp;
    opinion.Ls = firstPass.Ls;

    const std::vector<inductance::CoaxialLoop> primary = inductance::PrimaryLoops(entered);
    opinion.LpLoops = inductance::LoopsPrimaryInductance(entered, primary);

    // The helix's work, counted in kernel evaluations: its own Lp when the
    // estimate allows, then each row's M in sweep order while the work done
    // and the last row's again stay within the budget. No integral goes on
    // past twice the budget, however its work outgrows the estimate.
    const double primaryTurns = entered.primaryTurns;
    const double secondaryTurns = entered.secondaryTurns;
    const inductance::HelixWinding primaryHelix =
        inductance::PrimaryHelix(entered.enteredInnerDiameter, entered.enteredOuterDiameter,
                                 entered.enteredHeight, entered.primaryTurns);
    // Diameter in inches to radius in centimetres: a 0.25 in wire gives 0.125 x 2.54 = 0.3175 cm.
    const double wireRadiusCm = double{entered.primaryWireDiameter} / 2.0 * kCmPerInchExact;
    inductance::HelixWork work;
    // The hard stop inside an integral, while the budget itself only decides whether one is begun:
    // 25e6 gives a limit of 50e6 evaluations.
    work.limit = static_cast<int64_t>(kHelixWorkCap * helixWorkBudget);
    double rootLLHelix = 0;
    if (inductance::HelixWorkEstimate(primaryTurns, primaryTurns) <= helixWorkBudget) {
        const double dc = inductance::HelixSelfInductance(primaryHelix, wireRadiusCm, &work);
        const double inside =
            kInsideOfWireMicrohenryPerCm * inductance::HelixLengthCm(primaryHelix);
        // An unresolved or stopped integral leaves LpHelix empty, which also keeps every row from
        // the helix and from dividing by a rootLLHelix of zero.
        if (work.unresolved) {
            opinion.helixProblem = HelixProblem::kWireTooThin;
        } else if (!work.Stopped()) {
            opinion.LpHelix = HelixLp{dc, dc - inside};
            rootLLHelix = std::sqrt(dc * double{opinion.Ls});
        }
    }
    // Only the first row is judged by this estimate; each later one is judged by what the row
    // before it really cost.
    double nextRowWork = inductance::HelixWorkEstimate(primaryTurns, secondaryTurns);
    const inductance::PrimaryShape* shape = inductance::FindPrimaryShape(entered.coilType);
    if (shape != nullptr && shape->currentSheetLp != nullptr) {
        opinion.LpRosa = shape->currentSheetLp(entered);
    }
    opinion.LsRosa =
        inductance::RosaSolenoidInductance(entered.secondaryDiameter, entered.secondaryHeight,
                                           entered.secondaryTurns, entered.secondaryWireDiameter);

    const double rootLL = std::sqrt(opinion.LpLoops * double{opinion.Ls});
    opinion.rows.reserve(rows.size());
    for (const CouplingRow& row : rows) {
        const double M = inductance::LoopsMutualInductance(
            primary,
            inductance::SecondaryTurnLoops(entered.secondaryDiameter, entered.secondaryHeight,
                                           entered.secondaryTurns, row.positionInches));
        CouplingCheck check{row.positionInches, row.M, M, row.K, M / rootLL, {}, {}};
        // True only while every earlier row has its helix M. Once a row is skipped or fails, the
        // rows outnumber helixRows for good, so the helix's figures cover an unbroken run from the
        // first row.
        const bool helixSoFar = static_cast<int32_t>(opinion.rows.size()) == opinion.helixRows;
        // With a budget of 25e6, 20e6 spent and a last row of 6e6, the next would reach 26e6 and
        // is not begun.
        if (opinion.LpHelix && helixSoFar && opinion.helixProblem == HelixProblem::kNone &&
            static_cast<double>(work.evaluations) + nextRowWork <= helixWorkBudget) {
            const int64_t before = work.evaluations;
            const double helix = inductance::HelixMutualInductance(
                primaryHelix,
                inductance::SecondaryHelix(entered.secondaryDiameter, entered.secondaryHeight,
                                           entered.secondaryTurns, row.positionInches),
                &work);
            nextRowWork = static_cast<double>(work.evaluations - before);
            if (work.unresolved) {
                opinion.helixProblem = HelixProblem::kWindingsTooClose;
            } else if (!work.Stopped()) {
                check.MHelix = helix;
                check.KHelix = helix / rootLLHelix;
                // Must rise only together with a stored MHelix, since the test for the next row
                // compares it with the rows pushed.
                ++opinion.helixRows;
            }
        }
        opinion.rows.push_back(check);
    }
    // Counts abandoned integrals too, so it can exceed the budget.
    opinion.helixWork = static_cast<double>(work.evaluations);

    auto check = [&](double picofarads) {
        return CapacitanceCheck{picofarads,
                                resonator::UnloadedResonantFrequency(opinion.Ls, picofarads)};
    };
    opinion.medhurst = check(firstPass.secondary.selfCapacitancePf);
    opinion.knightAir = check(resonator::KnightSelfCapacitance(
        entered.secondaryHeight, entered.secondaryDiameter, entered.secondaryTurns, 1.0));
    opinion.formerPermittivity = formerPermittivity;
    // A permittivity of 1 repeats the air core's figures.
    opinion.knightFormer =
        check(resonator::KnightSelfCapacitance(entered.secondaryHeight, entered.secondaryDiameter,
                                               entered.secondaryTurns, formerPermittivity));
    return opinion;
}

// Runs with the default helix budget.
std::optional<SecondOpinion> SecondOpinionOf(const CoilInputs& entered, const RunResults& results,
                                             double formerPermittivity) {
    if (!results.firstPass) return std::nullopt;
    return ComputeSecondOpinion(entered, *results.firstPass, results.rows, formerPermittivity);
}

}  // namespace tavro::calculation
