#pragma once
// Works out the second opinion of a run from its results: Lp and every
// row's M by coaxial loops, the self-capacitance by Knight's formula.

#include <optional>
#include <span>

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"

namespace tavro::calculation {

// What the exact helix may spend, in kernel evaluations (see
// inductance::HelixWorkEstimate): about 0.5 s on one core, as measured by
// bench/helix_bench.cpp.
constexpr double kHelixWorkBudget = 25e6;
// No integral of the helix goes on once the work passes this many budgets
// (an integral whose work outgrows its estimate many times over, as near
// points too close for the quadrature did), so the helix ends in bounded
// time whatever the answers.
constexpr double kHelixWorkCap = 2.0;

// The loops follow the answers as entered (`entered`: the primary's entered
// copies, its turns and wire, the secondary's diameter, height and turns);
// each row's loops stand at that row's position, and so do the helices. The
// helix's Lp comes first, then the rows' M in sweep order, while their
// estimated work stays within `helixWorkBudget` (0: no helix); an integral
// the quadrature cannot resolve ends the helix with its `helixProblem`. Knight's
// formula is worked out for an air core and for a former of
// `formerPermittivity`.
SecondOpinion ComputeSecondOpinion(const CoilInputs& entered, const FirstPassResults& firstPass,
                                   std::span<const CouplingRow> rows, double formerPermittivity,
                                   double helixWorkBudget = kHelixWorkBudget);

// The same for a whole run; empty when its sweep made no pass (no first-pass
// figures to compare).
std::optional<SecondOpinion> SecondOpinionOf(const CoilInputs& entered, const RunResults& results,
                                             double formerPermittivity);

}  // namespace tavro::calculation
