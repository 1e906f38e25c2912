#include "calculation/run_additions.h"

#include "calculation/second_opinion.h"
#include "inductance/winding_fit.h"

namespace tavro::calculation {

RunAdditions ComputeAdditions(const CoilInputs& entered, const RunDefaults& settings,
                              const RunResults& results, const CalculationOptions& options,
                              const AdditionRequests& requests, const RunAdditions* planned) {
    RunAdditions out;
    out.misfits = inductance::WindingMisfits(entered);
    if (requests.targetK) out.target = SearchTarget(*requests.targetK, results, options.threads);
    out.secondOpinionAsked = requests.secondOpinion;
    if (requests.secondOpinion) {
        out.secondOpinion = SecondOpinionOf(entered, results, requests.formerPermittivity);
    }
    out.tuningAsked = requests.tuning.has_value();
    if (requests.tuning && results.firstPass) {
        out.tuning = planned != nullptr
                         ? planned->tuning
                         : ComputeTuning(entered, results, *requests.tuning, options);
    }
    out.inSituAsked = requests.inSitu.has_value();
    if (requests.inSitu && results.firstPass) {
        // The primary at the target-K elevation the report's search found,
        // when the run chooses it: a plan made before the sweep's sums knows
        // none, so its resonator stands only when it placed the primary alike.
        InSituRequest inSitu = *requests.inSitu;
        inSitu.placement = PlacePrimary(inSitu.placement, entered, out.target);
        const bool planFits =
            planned != nullptr &&
            (!planned->inSitu || planned->inSitu->placement.primary == inSitu.placement.primary);
        out.inSitu = planFits ? planned->inSitu : ComputeInSitu(entered, results, inSitu);
        // The answer at the measured resonance sweeps its own tap: never planned.
        if (out.inSitu && out.inSitu->measured && out.inSitu->measured->tankNf) {
            out.inSitu->measuredAnswer =
                AnswerAt(entered, *out.inSitu->measured, true, settings, options, requests.targetK);
        }
    }
    out.answerAsked = requests.tuning && requests.tuning->tankCapacitanceNf;
    if (out.tuning && out.tuning->tankNf) {
        out.answer = AnswerTheTank(entered, *out.tuning, out.inSitu ? &*out.inSitu : nullptr,
                                   settings, options, requests.targetK);
    }
    out.firingAsked = requests.firing.has_value();
    if (requests.firing && out.tuning && out.answer) {
        out.firing =
            ComputeFiring(*out.tuning, *out.answer, out.inSitu, *requests.firing, options.threads);
    }
    return out;
}

}  // namespace tavro::calculation
