#include "calculation/second_opinion.h"

#include <cmath>
#include <vector>

#include "common/units.h"
#include "inductance/coaxial_loops.h"
#include "inductance/helix_neumann.h"
#include "inductance/rosa_correction.h"
#include "inductance/turn_loops.h"
#include "resonator/knight_capacitance.h"
#include "resonator/unloaded_resonance.h"

namespace tavro::calculation {
namespace {

// What the exact helix may spend, in kernel evaluations: about 0.5 s on one
// core (bench/helix_bench.cpp measures it).
constexpr double kHelixWorkBudget = 25e6;

// mu0 / 8 pi in microhenries per centimetre: the inside of a round wire
// carrying an even current, which a current on its surface does not have.
constexpr double kInsideOfWireMicrohenryPerCm = 0.5e-3;

}  // namespace

SecondOpinion ComputeSecondOpinion(const CoilInputs& entered, const FirstPassResults& firstPass,
                                   std::span<const CouplingRow> rows, double formerPermittivity) {
    SecondOpinion opinion;
    opinion.Lp = firstPass.Lp;
    opinion.Ls = firstPass.Ls;

    const std::vector<inductance::CoaxialLoop> primary =
        inductance::PrimaryTurnLoops(entered.enteredInnerDiameter, entered.enteredOuterDiameter,
                                     entered.enteredHeight, entered.primaryTurns);
    opinion.LpLoops = inductance::LoopsSelfInductance(
        primary, double{entered.primaryWireDiameter} / 2.0 * kCmPerInchExact);

    // The helix's work: its own Lp, then each row's M in sweep order while the
    // whole stays within the budget.
    const double primaryTurns = entered.primaryTurns;
    const double secondaryTurns = entered.secondaryTurns;
    const double selfWork = inductance::HelixWorkEstimate(primaryTurns, primaryTurns);
    const double rowWork = inductance::HelixWorkEstimate(primaryTurns, secondaryTurns);
    opinion.helixWork = selfWork + rowWork * static_cast<double>(rows.size());
    const inductance::HelixWinding primaryHelix =
        inductance::PrimaryHelix(entered.enteredInnerDiameter, entered.enteredOuterDiameter,
                                 entered.enteredHeight, entered.primaryTurns);
    const double wireRadiusCm = double{entered.primaryWireDiameter} / 2.0 * kCmPerInchExact;
    double rootLLHelix = 0;
    if (selfWork <= kHelixWorkBudget) {
        const double dc = inductance::HelixSelfInductance(primaryHelix, wireRadiusCm);
        const double inside =
            kInsideOfWireMicrohenryPerCm * inductance::HelixLengthCm(primaryHelix);
        opinion.LpHelix = HelixLp{dc, dc - inside};
        rootLLHelix = std::sqrt(dc * double{opinion.Ls});
    }
    const auto helixRows = static_cast<std::size_t>(
        opinion.LpHelix ? std::floor((kHelixWorkBudget - selfWork) / rowWork) : 0.0);
    if (entered.coilType == kSolenoid) {
        opinion.LpRosa = inductance::RosaSolenoidInductance(
            entered.enteredInnerDiameter, entered.enteredHeight, entered.primaryTurns,
            entered.primaryWireDiameter);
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
        if (opinion.rows.size() < helixRows) {
            const double helix = inductance::HelixMutualInductance(
                primaryHelix,
                inductance::SecondaryHelix(entered.secondaryDiameter, entered.secondaryHeight,
                                           entered.secondaryTurns, row.positionInches));
            check.MHelix = helix;
            check.KHelix = helix / rootLLHelix;
            ++opinion.helixRows;
        }
        opinion.rows.push_back(check);
    }

    auto check = [&](double picofarads) {
        return CapacitanceCheck{picofarads,
                                resonator::UnloadedResonantFrequency(opinion.Ls, picofarads)};
    };
    opinion.medhurst = check(firstPass.secondary.selfCapacitancePf);
    opinion.knightAir = check(resonator::KnightSelfCapacitance(
        entered.secondaryHeight, entered.secondaryDiameter, entered.secondaryTurns, 1.0));
    opinion.formerPermittivity = formerPermittivity;
    opinion.knightFormer =
        check(resonator::KnightSelfCapacitance(entered.secondaryHeight, entered.secondaryDiameter,
                                               entered.secondaryTurns, formerPermittivity));
    return opinion;
}

std::optional<SecondOpinion> SecondOpinionOf(const CoilInputs& entered, const RunResults& results,
                                             double formerPermittivity) {
    if (!results.firstPass) return std::nullopt;
    return ComputeSecondOpinion(entered, *results.firstPass, results.rows, formerPermittivity);
}

}  // namespace tavro::calculation
