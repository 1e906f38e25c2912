#pragma once
// The additions to a completed run that its caller asks for, worked out from
// the run's results: the one place the program, the page and the Python
// module take them from.

#include <optional>

#include "calculation/calculation.h"
#include "calculation/firing.h"
#include "calculation/in_situ.h"
#include "calculation/tuning.h"
#include "common/coil_inputs.h"
#include "common/run_additions.h"
#include "common/run_defaults.h"
#include "common/run_results.h"

namespace tavro::calculation {

struct AdditionRequests {
    std::optional<float> targetK;  // 0 < K < 1
    bool secondOpinion = false;
    double formerPermittivity = 1.0;  // the second opinion's
    std::optional<TuningRequest> tuning;
    std::optional<InSituRequest> inSitu;
    std::optional<FiringRequest> firing;  // needs the tuning's tank capacitor
};

// `entered`: the answers as entered; `results` the run of them with
// `settings`, whose threads and sweep observer (in `options`) the new sums of
// the target's search and of the coupling at the tap use too. `planned`: the
// additions of the same answers, settings and requests from a run whose sums
// were not known yet (the page's plan of its sweep): their tuning and
// resonator in place, which no sum enters, are taken from it as they are,
// rather than searched and solved again.
RunAdditions ComputeAdditions(const CoilInputs& entered, const RunDefaults& settings,
                              const RunResults& results, const CalculationOptions& options,
                              const AdditionRequests& requests,
                              const RunAdditions* planned = nullptr);

}  // namespace tavro::calculation
