#include "driver/run_views.h"

#include <memory>
#include <sstream>

#include "driver/version.h"
#include "filament/target_search.h"
#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"
#include "report/view_file.h"

namespace tavro::driver {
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
                    filament::ProbeThreadCount(threads));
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

std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const TargetSearch* target,
                        const std::optional<SecondOpinion>* secondOpinion) {
    std::ostringstream text;
    switch (view) {
        case View::kJson:
            WriteRunJson(text, inputs, defaults, results, target, secondOpinion);
            break;
        case View::kCsv:
            report::WriteSweepCsv(text, results.rows);
            break;
        case View::kPlot:
            report::WritePlotSvg(text, inputs, results, target);
            break;
    }
    return text.str();
}

void WriteViews(const ViewRequests& requests, const CoilInputs& inputs, const RunDefaults& defaults,
                const RunResults& results, const TargetSearch* target,
                const std::optional<SecondOpinion>* secondOpinion) {
    const auto write = [&](const std::optional<std::string>& file, View view,
                           std::string_view what) {
        if (!file) return;
        report::WriteViewFile(
            *file, RunViewText(view, inputs, defaults, results, target, secondOpinion), what);
    };
    write(requests.jsonFile, View::kJson, "the JSON results");
    write(requests.csvFile, View::kCsv, "the CSV table");
    write(requests.plotFile, View::kPlot, "the plot");
}

}  // namespace tavro::driver
