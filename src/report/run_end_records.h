#pragma once
// The records of a run after its sweep, in the program's order: on the
// console the target's elevations after the M/K table; the report's closing
// blocks to both outputs; then, on the console, the second opinion, the
// tuning (its warnings on standard error) and the resonator in place, each
// when asked for.

#include <cstdint>
#include <ostream>

#include "common/run_additions.h"
#include "common/run_results.h"
#include "report/console.h"
#include "report/results_report.h"

namespace tavro::report {

// `report` writes to the console and the results file; `warnings` is the
// standard error, each warning there as "tavro: warning: ..." once the
// console's text before it is out.
void WriteRunEnd(ResultsReport& report, Console& console, std::ostream& warnings, int32_t coilType,
                 const RunResults& results, const RunAdditions& additions);

}  // namespace tavro::report
