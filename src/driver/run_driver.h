#pragma once
// The program's main line: one run from the first question to the stop.

#include <iosfwd>
#include <optional>
#include <string>

#include "calculation/run_additions.h"
#include "driver/view_requests.h"
#include "filament/elevation_sweep.h"

namespace tavro::driver {

// How the run is made and what it adds to its report: from the process's
// environment (threads, binding, a terminal for progress) and the command
// line, with a callback for a caller that watches the sweep.
struct RunOptions {
    std::optional<std::string> threadsSetting;   // TAVRO_THREADS, when set
    bool errorIsTerminal = false;                // standard error shows progress
    std::optional<std::string> bindSetting;      // TAVRO_BIND, when set
    filament::SweepObserver sweepObserver = {};  // told of the sweep's progress; may be empty
    // Asked for on the command line: the target K's elevations, the second
    // opinion, the tuning and the resonator in place, each a block after the
    // report and a member of the JSON.
    calculation::AdditionRequests additions = {};
    ViewRequests views = {};
};

// `resultsFileName`: the command line's file operand; without it the name is
// asked for at the console. Returns the exit status: 0 after a complete run,
// 1 after a run-time error report on `err`.
int RunDriver(const std::optional<std::string>& resultsFileName, std::istream& in,
              std::ostream& out, std::ostream& err, const RunOptions& options);

}  // namespace tavro::driver
