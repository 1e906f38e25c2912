#pragma once
// The data views of the completed run (JSON, CSV, SVG) that the command line
// asks for, each written whole to its own file.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/coil_inputs.h"
#include "common/run_additions.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "driver/run_driver.h"
#include "report/view_file.h"

namespace tavro::driver {

// The views a run asks for, in the order JSON, CSV, plot, firing plot. A view that cannot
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
    // Each view's text, written out whole, with the run's additions.
    void Write(const CoilInputs& inputs, const RunDefaults& defaults, const RunResults& results,
               const RunAdditions& additions);
    // Each written view takes its name, under the run's CommitLock.
    void Commit();
    void AddTo(std::vector<const report::ReplacingFile*>& files) const;

private:
    std::array<std::optional<report::ViewFile>, 4> files_;  // by report::View
};

}  // namespace tavro::driver
