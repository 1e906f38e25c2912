/*
 * Holds one optional file for each kind of view and takes those asked for through naming, opening,
 * writing and committing, passing over the empty slots. RunDriver opens them before the sweep,
 * writes them once the results file is closed, and commits them under a lock taken on the files
 * that AddTo lists.
 */
#include "driver/run_views.h"

#include "report/view_text.h"

namespace tavro::driver {

using report::View;

ViewFiles::ViewFiles(const ViewRequests& requests) {
    const auto add = [&](const std::optional<std::string>& name, View view, std::string what) {
        if (!name) return;
        // The view's enumerator value is its slot, and Write casts the slot back to a View, so the
        // enumerators must stay within the array's four places.
        files_[static_cast<size_t>(view)].emplace(*name, std::move(what));
    };
    add(requests.jsonFile, View::kJson, "the JSON results");
    add(requests.csvFile, View::kCsv, "the CSV table");
    add(requests.plotFile, View::kPlot, "the plot");
    add(requests.plotFiringFile, View::kFiringPlot, "the firing plot");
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
                      const RunResults& results, const RunAdditions& additions) {
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i]) continue;
        files_[i]->Write([&](std::ostream& out) {
            report::WriteRunView(out, static_cast<View>(i), inputs, defaults, results, additions);
        });
    }
}

void ViewFiles::Commit() {
    for (std::optional<report::ViewFile>& file : files_) {
        if (file) file->Commit();
    }
}

// Appends to what the caller already lists; the pointers are borrowed, not owned.
void ViewFiles::AddTo(std::vector<const report::ReplacingFile*>& files) const {
    for (const std::optional<report::ViewFile>& file : files_) {
        if (file) files.push_back(&file->File());
    }
}

}  // namespace tavro::driver
