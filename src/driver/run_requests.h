#pragma once
// What the command line asks a completed run to add to its report: the
// program's run, the page and the Python module all take it from here.

#include "calculation/run_additions.h"
#include "driver/command_line.h"

namespace tavro::driver {

// The target K, the second opinion, the tuning (a topload, a toroid or a
// capacitance, and the tank capacitor, when either is given) and the
// resonator in place (with --in-situ).
calculation::AdditionRequests AdditionRequestsOf(const CommandLine& line);

}  // namespace tavro::driver
