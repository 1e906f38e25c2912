#pragma once
// The small defaults file that may override the run settings
// (common/run_defaults.h).

#include <string>

#include "common/run_defaults.h"
#include "report/record.h"

namespace tavro::driver {

inline constexpr const char* kDefaultsFileName = "tavro.ini";

// Reads the four lines of the defaults file (step, top capacitance, toroid
// table switch, Lambda switch) into `defaults`, each value stored as soon as
// it is read. On any failure the remaining lines are skipped, the three-record
// message goes to the console and the values not yet read keep what they had.
// A step of exactly 0 cannot drive the sweep and counts as an unreadable line.
void LoadRunDefaults(RunDefaults& defaults, report::RecordSink& console,
                     const std::string& path = kDefaultsFileName);

// The three-record message of a run without a usable defaults file.
void WriteDefaultsMessage(report::RecordSink& console);

}  // namespace tavro::driver
