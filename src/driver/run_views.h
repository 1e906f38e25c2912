#pragma once
// What a run adds to its report when the command line asks for it: the
// elevations for a target K (console block after the M/K table) and the data
// views of the completed run (JSON, CSV, SVG), each written whole to its file.

#include <optional>
#include <ostream>
#include <string>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion.h"
#include "common/target_crossing.h"
#include "driver/run_driver.h"
#include "filament/thread_count.h"

namespace tavro::driver {

// Nothing without a target K. Otherwise every crossing between neighbouring
// rows, each found by new passes of the same exact sum on `threads`.
std::optional<TargetSearch> SearchTarget(const ViewRequests& requests, const RunResults& results,
                                         const filament::ThreadSetting& threads);

// The JSON document of a run (docs/results.schema.json): the results, the
// target search when given, and the `second_opinion` member when one was
// asked for (`secondOpinion` not null; null in the document when the sweep
// made no pass).
void WriteRunJson(std::ostream& out, const CoilInputs& inputs, const RunDefaults& defaults,
                  const RunResults& results, const TargetSearch* target,
                  const std::optional<SecondOpinion>* secondOpinion);

// The text of one data view of a run, made from its results value (the
// files written by WriteViews, and what the web page offers for download).
enum class View { kJson, kCsv, kPlot };
std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const TargetSearch* target,
                        const std::optional<SecondOpinion>* secondOpinion);

// Each view asked for, in the order JSON, CSV, plot; a view that cannot be
// written throws report::RunTimeError, leaving any earlier file of its name.
// `secondOpinion`: null when not asked for; when asked, the JSON gets its
// `second_opinion` member (null when the sweep made no pass).
void WriteViews(const ViewRequests& requests, const CoilInputs& inputs, const RunDefaults& defaults,
                const RunResults& results, const TargetSearch* target,
                const std::optional<SecondOpinion>* secondOpinion = nullptr);

}  // namespace tavro::driver
