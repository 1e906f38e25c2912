#pragma once
// What a completed run adds to its report beyond the sweep, each only when
// asked for: the elevations where K equals a target, the second opinion, the
// tuning, the resonator in place and the firing. An addition that is asked for is none
// when the sweep made no pass (the target's search then says so itself).

#include <optional>
#include <vector>

#include "common/firing_results.h"
#include "common/in_situ_results.h"
#include "common/second_opinion_results.h"
#include "common/target_search.h"
#include "common/tuning_results.h"
#include "common/winding_fit.h"

namespace tavro {

struct RunAdditions {
    std::optional<TargetSearch> target;  // none: no target K asked for
    bool secondOpinionAsked = false;
    std::optional<SecondOpinion> secondOpinion;
    bool tuningAsked = false;
    std::optional<TuningResults> tuning;
    bool inSituAsked = false;
    std::optional<InSituResults> inSitu;
    // With a tank capacitor: the tap that answers it, swept (none when the
    // sweep made no pass).
    bool answerAsked = false;
    std::optional<TapAnswer> answer;
    // Always: the windings whose turns do not fit their length.
    std::vector<WindingMisfit> misfits;
    // None when asked for but there is no tap that tunes to fire.
    bool firingAsked = false;
    std::optional<FiringResults> firing;
};

}  // namespace tavro
