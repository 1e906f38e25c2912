#include "driver/run_views.h"

#include "report/view_file.h"
#include "report/view_text.h"

namespace tavro::driver {

void WriteViews(const ViewRequests& requests, const CoilInputs& inputs, const RunDefaults& defaults,
                const RunResults& results, const TargetSearch* target,
                const std::optional<SecondOpinion>* secondOpinion) {
    using report::View;
    const auto write = [&](const std::optional<std::string>& file, View view,
                           std::string_view what) {
        if (!file) return;
        report::WriteViewFile(
            *file, report::RunViewText(view, inputs, defaults, results, target, secondOpinion),
            what);
    };
    write(requests.jsonFile, View::kJson, "the JSON results");
    write(requests.csvFile, View::kCsv, "the CSV table");
    write(requests.plotFile, View::kPlot, "the plot");
}

}  // namespace tavro::driver
