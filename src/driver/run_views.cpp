#include "driver/run_views.h"

#include <memory>
#include <sstream>

#include "driver/version.h"
#include "filament/target_search.h"
#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"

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

void WriteRunView(std::ostream& out, View view, const CoilInputs& inputs,
                  const RunDefaults& defaults, const RunResults& results,
                  const TargetSearch* target, const std::optional<SecondOpinion>* secondOpinion) {
    switch (view) {
        case View::kJson:
            WriteRunJson(out, inputs, defaults, results, target, secondOpinion);
            break;
        case View::kCsv:
            report::WriteSweepCsv(out, results.rows);
            break;
        case View::kPlot:
            report::WritePlotSvg(out, inputs, results, target);
            break;
    }
}

std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const TargetSearch* target,
                        const std::optional<SecondOpinion>* secondOpinion) {
    std::ostringstream text;
    WriteRunView(text, view, inputs, defaults, results, target, secondOpinion);
    return text.str();
}

ViewFiles::ViewFiles(const ViewRequests& requests) {
    const auto add = [&](const std::optional<std::string>& name, View view, std::string what) {
        if (!name) return;
        files_[static_cast<size_t>(view)].emplace(*name, std::move(what));
    };
    add(requests.jsonFile, View::kJson, "the JSON results");
    add(requests.csvFile, View::kCsv, "the CSV table");
    add(requests.plotFile, View::kPlot, "the plot");
}

std::vector<std::string> ViewFiles::Names() const {
    std::vector<std::string> names;
    for (const std::optional<report::ViewFile>& file : files_) {
        if (file) names.push_back(file->Name());
    }
    return names;
}

void ViewFiles::Open() {
    for (std::optional<report::ViewFile>& file : files_) {
        if (file) file->Open();
    }
}

void ViewFiles::Write(const CoilInputs& inputs, const RunDefaults& defaults,
                      const RunResults& results, const TargetSearch* target,
                      const std::optional<SecondOpinion>* secondOpinion) {
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i]) continue;
        files_[i]->Write([&](std::ostream& out) {
            WriteRunView(out, static_cast<View>(i), inputs, defaults, results, target,
                         secondOpinion);
        });
    }
}

void ViewFiles::Commit() {
    for (std::optional<report::ViewFile>& file : files_) {
        if (file) file->Commit();
    }
}

void ViewFiles::AddTo(std::vector<const report::ReplacingFile*>& files) const {
    for (const std::optional<report::ViewFile>& file : files_) {
        if (file) files.push_back(&file->File());
    }
}

}  // namespace tavro::driver
