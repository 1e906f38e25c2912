#pragma once
// What a run is asked to show beyond its report, and what that makes it keep
// of every elevation until it ends.

#include <cstdint>
#include <optional>
#include <string>

#include "calculation/run_additions.h"

namespace tavro::driver {

// The views of the completed run the command line asks for, each written
// whole to its own file.
struct ViewRequests {
    std::optional<std::string> jsonFile;
    std::optional<std::string> csvFile;
    std::optional<std::string> plotFile;
    std::optional<std::string> plotFiringFile;
};

// What a run holds of every elevation until it ends, by what it is asked for.
// Without any of these the rows are written as the sweep makes them and none
// is kept; each view of the whole sweep keeps them all, and its text besides.
struct KeptRows {
    bool json = false;
    bool csv = false;
    bool plot = false;
    bool targetK = false;
    bool secondOpinion = false;
    bool tapCoupling = false;  // the tuning's sweep at the tap keeps its own rows
    bool firing = false;       // the firing keeps a row of its own for each of the tap's rows

    // Whether the sweep's own rows are kept.
    bool Any() const { return json || csv || plot || targetK || secondOpinion; }
    // Bytes for each row at the run's peak; 0 when no row is kept.
    int64_t BytesPerRow() const;
};

// The rows kept by a run with these views and additions.
KeptRows KeptRowsOf(const ViewRequests& views, const calculation::AdditionRequests& additions);

}  // namespace tavro::driver
