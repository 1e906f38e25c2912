#pragma once
// The data views of a completed run (JSON, CSV, SVG) as texts, each made
// from its results value: what the views' files hold, and what the web page
// offers for download.

#include <optional>
#include <ostream>
#include <string>

#include "common/coil_inputs.h"
#include "common/run_additions.h"
#include "common/run_defaults.h"
#include "common/run_results.h"

namespace tavro::report {

// The text of one view. The JSON document (docs/results.schema.json) holds
// the results, the target search when given, and the `second_opinion` member
// when one was asked for (null in the document when the sweep made no pass),
// and likewise `tuning` with its `warnings` and `in_situ`; the plot marks the
// target's crossings and draws K at the tap as a second curve.
// The firing plot draws the bang and the burst (empty without a firing).
enum class View { kJson, kCsv, kPlot, kFiringPlot };
void WriteRunView(std::ostream& out, View view, const CoilInputs& inputs,
                  const RunDefaults& defaults, const RunResults& results,
                  const RunAdditions& additions);
std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const RunAdditions& additions);

}  // namespace tavro::report
