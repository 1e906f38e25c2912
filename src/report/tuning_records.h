#pragma once
// The console block of the tuning options, after the report (and after the
// second opinion): the topload's capacitance by the toroid table's formula
// and exactly, the secondary's resonance with it, the primary tap for the
// tank capacitor by the primary's formula and by coaxial loops, its place,
// Lp there, and M and K at the tap over the sweep. Console only: the results
// file never holds it. The warnings a builder needs go to standard error and
// the JSON.

#include <string>
#include <string_view>
#include <vector>

#include "common/tuning_results.h"
#include "report/record.h"

namespace tavro::report {

// `coilType`: the primary's shape, which names the tap's place.
void WriteTuning(RecordSink& console, const TuningResults& tuning, int32_t coilType);

// In place of the block when the sweep made no pass.
void WriteNoTuning(RecordSink& console);

struct TuningWarning {
    std::string_view kind;  // a short name for scripts: "windings_intersect"
    std::string text;       // one sentence, without the program's name
};

// The tuning's warnings, in a fixed order.
std::vector<TuningWarning> TuningWarningsOf(const TuningResults& tuning);

}  // namespace tavro::report
