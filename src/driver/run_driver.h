#pragma once
// The program's main line: one run from the first question to the stop.

#include <iosfwd>
#include <optional>
#include <string>

#include "calculation/run_additions.h"
#include "driver/view_requests.h"
#include "filament/elevation_sweep.h"
#include "filament/lane_path.h"
#include "report/run_error.h"

namespace tavro::driver {

// How the run is made and what it adds to its report: from the process's
// environment (threads, binding, a terminal for progress) and the command
// line, with a callback for a caller that watches the sweep.
struct RunOptions {
    std::optional<std::string> threadsSetting;    // TAVRO_THREADS, when set
    bool errorIsTerminal = false;                 // standard error shows progress
    std::optional<std::string> bindSetting;       // TAVRO_BIND, when set
    std::optional<std::string> simdSetting = {};  // TAVRO_SIMD, when set
    filament::SweepObserver sweepObserver = {};   // told of the sweep's progress; may be empty
    // Asked for on the command line: the target K's elevations, the second
    // opinion, the tuning and the resonator in place, each a block after the
    // report and a member of the JSON.
    calculation::AdditionRequests additions = {};
    ViewRequests views = {};
};

// TAVRO_SIMD as set: the loop the sum must use, by its name (avx512, avx2,
// portable); unset or empty, the fastest the processor runs. Nothing when the
// run can follow it; else the run-time error that stops the run before its
// first question: a name that is no loop's, or a loop the processor does not
// run (`runs` tells which it does).
std::optional<report::RunTimeError> LaneSettingProblem(
    const std::optional<std::string>& setting,
    bool (*runs)(filament::LanePath) = &filament::LanePathAvailable);

// `resultsFileName`: the command line's file operand; without it the name is
// asked for at the console. Returns the exit status: 0 after a complete run,
// 1 after a run-time error report on `err`.
int RunDriver(const std::optional<std::string>& resultsFileName, std::istream& in,
              std::ostream& out, std::ostream& err, const RunOptions& options);

}  // namespace tavro::driver
