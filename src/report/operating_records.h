#pragma once
// The operating table as the report shows it.

#include "common/run_results.h"
#include "report/record.h"

namespace tavro::report {

// The header, the Lambda explanation (when the table shows Lambda), then one
// block per row, Ctoroid, Fres, Cpri, Zpri, Zsec, Qsec, Rac and Lambda (when
// shown), each to the console and then to the file. Undefined values show as
// asterisks.
void WriteOperatingTable(Outputs& out, const OperatingTable& table);

}  // namespace tavro::report
