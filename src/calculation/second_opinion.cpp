#include "calculation/second_opinion.h"

#include <cmath>
#include <vector>

#include "common/units.h"
#include "inductance/coaxial_loops.h"
#include "inductance/primary_tap.h"
#include "inductance/turn_loops.h"
#include "resonator/knight_capacitance.h"
#include "resonator/unloaded_resonance.h"

namespace tavro::calculation {

SecondOpinion ComputeSecondOpinion(const CoilInputs& entered, const FirstPassResults& firstPass,
                                   std::span<const CouplingRow> rows, double formerPermittivity) {
    SecondOpinion opinion;
    opinion.Lp = firstPass.Lp;
    opinion.Ls = firstPass.Ls;

    const std::vector<inductance::CoaxialLoop> primary = inductance::PrimaryLoops(entered);
    opinion.LpLoops = inductance::LoopsPrimaryInductance(entered, primary);

    const double rootLL = std::sqrt(opinion.LpLoops * double{opinion.Ls});
    opinion.rows.reserve(rows.size());
    for (const CouplingRow& row : rows) {
        const double M = inductance::LoopsMutualInductance(
            primary,
            inductance::SecondaryTurnLoops(entered.secondaryDiameter, entered.secondaryHeight,
                                           entered.secondaryTurns, row.positionInches));
        opinion.rows.push_back({row.positionInches, row.M, M, row.K, M / rootLL});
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
