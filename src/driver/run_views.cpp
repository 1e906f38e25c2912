#include "driver/run_views.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "driver/version.h"
#include "filament/target_search.h"
#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"
#include "report/view_file.h"

namespace tavro::driver {
namespace {

// One pass of the sum is worth all the threads there are.
int32_t ProbeThreads(const filament::ThreadSetting& threads) {
    if (threads.count > 0) return std::min(threads.count, filament::kMaxThreads);
    const auto allowed = static_cast<int32_t>(filament::AllowedProcessors().size());
    return std::clamp(allowed, 1, filament::kMaxThreads);
}

}  // namespace

std::optional<TargetSearch> SearchTarget(const ViewRequests& requests, const RunResults& results,
                                         const filament::ThreadSetting& threads) {
    if (!requests.targetK) return std::nullopt;
    // The probe is set up at the first new elevation only: a target out of
    // range costs nothing. A bracket needs two rows, so the first pass ran.
    std::unique_ptr<filament::ElevationProbe> probe;
    return filament::FindTargetElevations(
        results.rows, *requests.targetK, [&](float elevationInches) {
            if (!probe) {
                probe = std::make_unique<filament::ElevationProbe>(
                    results.dimensionsAfterSweep, results.firstPass->Lp, results.firstPass->Ls,
                    ProbeThreads(threads));
            }
            return probe->At(elevationInches);
        });
}

void WriteRunJson(std::ostream& out, const CoilInputs& inputs, const RunDefaults& defaults,
                  const RunResults& results, const TargetSearch* target,
                  const std::optional<SecondOpinion>* secondOpinion) {
    report::WriteResultsJson(out,
                             {TAVRO_VERSION, inputs, defaults, results, target, secondOpinion});
}

void WriteViews(const ViewRequests& requests, const CoilInputs& inputs, const RunDefaults& defaults,
                const RunResults& results, const TargetSearch* target,
                const std::optional<SecondOpinion>* secondOpinion) {
    if (requests.jsonFile) {
        std::ostringstream text;
        WriteRunJson(text, inputs, defaults, results, target, secondOpinion);
        report::WriteViewFile(*requests.jsonFile, text.str(), "the JSON results");
    }
    if (requests.csvFile) {
        std::ostringstream text;
        report::WriteSweepCsv(text, results.rows);
        report::WriteViewFile(*requests.csvFile, text.str(), "the CSV table");
    }
    if (requests.plotFile) {
        std::ostringstream text;
        report::WritePlotSvg(text, inputs, results, target);
        report::WriteViewFile(*requests.plotFile, text.str(), "the plot");
    }
}

}  // namespace tavro::driver
