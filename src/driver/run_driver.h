#pragma once
// The program's main line: one run from the first question to the stop.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "calculation/tuning.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "filament/elevation_sweep.h"

namespace tavro::driver {

// What the command line asks for beyond the report: views of the completed
// run, each written whole to its own file, and the elevations for a target K.
struct ViewRequests {
    std::optional<std::string> jsonFile;
    std::optional<std::string> csvFile;
    std::optional<std::string> plotFile;
    std::optional<float> targetK;  // 0 < K < 1
};

// How the run is made and what it adds to its report: from the process's
// environment (threads, binding, a terminal for progress) and the command
// line, with callbacks for a caller that watches the run.
struct RunOptions {
    std::optional<std::string> threadsSetting;   // TAVRO_THREADS, when set
    bool errorIsTerminal = false;                // standard error shows progress
    std::optional<std::string> bindSetting;      // TAVRO_BIND, when set
    filament::SweepObserver sweepObserver = {};  // told of the sweep's progress; may be empty
    // Asked for on the command line: the second-opinion block after the
    // report, and the former's permittivity it uses.
    bool secondOpinion = false;
    double formerPermittivity = 1.0;
    // Given the whole results value once the calculation is done (for views
    // of the run besides the report), with the second opinion and the tuning
    // when asked for (null otherwise); may be empty.
    std::function<void(const CoilInputs& entered, const RunDefaults& settings,
                       const RunResults& results, const std::optional<SecondOpinion>* secondOpinion,
                       const std::optional<TuningResults>* tuning)>
        resultsObserver = {};
    // The tuning block after the report (and after the second opinion),
    // when a topload or a tank capacitor was given.
    std::optional<calculation::TuningRequest> tuning = {};
    ViewRequests views = {};  // from the command line
};

// `resultsFileName`: the command line's file operand; without it the name is
// asked for at the console. Returns the exit status: 0 after a complete run,
// 1 after a run-time error report on `err`.
int RunDriver(const std::optional<std::string>& resultsFileName, std::istream& in,
              std::ostream& out, std::ostream& err, const RunOptions& options);

}  // namespace tavro::driver
