#pragma once
// Everything behind main(): the command line is read first, then the help,
// the version or the run follows.

#include <iosfwd>
#include <span>
#include <string>

#include "driver/run_driver.h"

namespace tavro::driver {

// Exit statuses: 0 done (or help, version shown), 1 run-time error, 2 usage.
constexpr int kUsageErrorStatus = 2;

// `arguments`: the command-line arguments after the program name;
// `options` as the process's environment sets them (TAVRO_THREADS), before
// the command line's.
int RunProgram(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
               std::ostream& err, RunOptions options);

}  // namespace tavro::driver
