#pragma once
// The resonator's capacitances in place, from the first pass's results and
// where the resonator stands: the field model of the secondary, its toroid
// and a strike rail above the ground, the resonance on their total, and the
// primary tap that this resonance implies for a tank capacitor.

#include <optional>
#include <vector>

#include "common/coil_inputs.h"
#include "common/in_situ_results.h"
#include "common/run_results.h"
#include "common/target_search.h"
#include "common/tuning_results.h"

namespace tavro::calculation {

struct InSituRequest {
    std::optional<ToroidSize> toroid;  // none: the secondary alone
    InSituPlacement placement;
    std::optional<double> tankNf;  // the primary capacitor; none: no tap
    std::optional<Leads> leads;    // to the tank capacitor; none: no leads
    // A streamer of this length from the topload's outer edge, as the
    // capacitance it adds: the loaded resonance and tap beside the bare ones.
    std::optional<float> streamerLengthInches;
    // The builder's measured resonance of the secondary as it stands (with
    // its topload when one is given), in kilohertz: the capacitance it
    // implies with Ls, and the tap redone with it.
    std::optional<double> measuredFresKilohertz;
};

// The placement with the primary's elevation resolved when it is the run's
// to choose (PrimaryPlacement::kByTheRun): the target-K elevation when
// `target`, the report's search for the target coupling, found one (of
// several the highest, where the answer line sets the base), else the
// sweep's first elevation. Any other placement is returned as it is.
InSituPlacement PlacePrimary(InSituPlacement placement, const CoilInputs& answers,
                             const std::optional<TargetSearch>& target);

// `answers` as entered (the secondary's size and the primary that is
// tapped); `run` from the same answers, with its first pass (its Ls, and
// the report's self-capacitance and resonance beside the ones in place).
// When the model cannot be made of these dimensions, the result holds the
// reason and no figure. A primary placed by the run (PlacePrimary, which is
// applied without a target when the request's is not resolved yet) that
// cannot stand there is left out, and the result says why.
InSituResults ComputeInSitu(const CoilInputs& answers, const RunResults& run,
                            const InSituRequest& request);

// The inductance row of the winding's bands that the mode is taken on: the
// secondary of `answers` as a current sheet of `lsMicrohenries`, in
// resonator::kInSituCurrentBands equal bands.
std::vector<double> WindingBandRow(const CoilInputs& answers, double lsMicrohenries);

}  // namespace tavro::calculation
