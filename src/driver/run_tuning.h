#pragma once
// The tuning a run is asked for on the command line, and how a completed run
// works it out: the program's run and the Python module both take it from
// here.

#include <optional>

#include "calculation/calculation.h"
#include "calculation/tuning.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/tuning_results.h"
#include "driver/command_line.h"

namespace tavro::driver {

// A topload (a toroid or a capacitance; none: 0 pF added) and the tank
// capacitor, when the command line gives either.
std::optional<calculation::TuningRequest> TuningRequestOf(const CommandLine& line);

// The tuning of a completed run from its first pass, with the coupling at the
// tap swept by the run's own sum (`options`: its threads and observer) and,
// with `targetK`, searched for that K. None when the sweep made no pass.
std::optional<TuningResults> TuneRun(const CoilInputs& entered, const RunDefaults& settings,
                                     const RunResults& results,
                                     const calculation::CalculationOptions& options,
                                     const calculation::TuningRequest& request,
                                     std::optional<float> targetK);

}  // namespace tavro::driver
