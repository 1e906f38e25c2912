#pragma once
// The data views of the completed run (JSON, CSV, SVG) that the command line
// asks for, each written whole to its file.

#include <optional>
#include <string>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "common/target_search.h"
#include "driver/run_driver.h"

namespace tavro::driver {

// Each view asked for, in the order JSON, CSV, plot; a view that cannot be
// written throws report::RunTimeError, leaving any earlier file of its name.
// `secondOpinion`: null when not asked for; when asked, the JSON gets its
// `second_opinion` member (null when the sweep made no pass).
void WriteViews(const ViewRequests& requests, const CoilInputs& inputs, const RunDefaults& defaults,
                const RunResults& results, const TargetSearch* target,
                const std::optional<SecondOpinion>* secondOpinion = nullptr);

}  // namespace tavro::driver
