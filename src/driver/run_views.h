#pragma once
// What a run adds to its report when the command line asks for it: the
// elevations for a target K (console block after the M/K table) and the data
// views of the completed run (JSON, CSV, SVG), each written whole to its file.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion.h"
#include "common/target_crossing.h"
#include "driver/run_driver.h"
#include "filament/thread_count.h"
#include "report/view_file.h"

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
// files written by ViewFiles, and what the web page offers for download).
enum class View { kJson, kCsv, kPlot };
void WriteRunView(std::ostream& out, View view, const CoilInputs& inputs,
                  const RunDefaults& defaults, const RunResults& results,
                  const TargetSearch* target, const std::optional<SecondOpinion>* secondOpinion);
std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const TargetSearch* target,
                        const std::optional<SecondOpinion>* secondOpinion);

// The views a run asks for, in the order JSON, CSV, plot. A view that cannot
// be written throws report::RunTimeError, leaving any earlier file of its
// name.
class ViewFiles {
public:
    explicit ViewFiles(const ViewRequests& requests);

    // The files' names, which the results file must not open.
    std::vector<std::string> Names() const;
    // Each view's temporary file: once the results file is open, before the
    // sweep.
    void Open();
    // Each view's text, written out whole. `secondOpinion`: null when not
    // asked for; when asked, the JSON gets its `second_opinion` member (null
    // when the sweep made no pass).
    void Write(const CoilInputs& inputs, const RunDefaults& defaults, const RunResults& results,
               const TargetSearch* target, const std::optional<SecondOpinion>* secondOpinion);
    // Each written view takes its name, under the run's CommitLock.
    void Commit();
    void AddTo(std::vector<const report::ReplacingFile*>& files) const;

private:
    std::array<std::optional<report::ViewFile>, 3> files_;  // by View
};

}  // namespace tavro::driver
