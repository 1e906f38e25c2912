#pragma once
// The reference table of toroid capacitances as the results file shows it.

#include "common/run_results.h"
#include "report/record.h"

namespace tavro::report {

// The table's header and rows, to the results file.
void WriteToroidTable(RecordSink& file, const ToroidTable& table);

}  // namespace tavro::report
