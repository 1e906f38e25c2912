#pragma once
// The report's self-inductance records.

#include "report/record.h"

namespace tavro::inductance {

// " Calculational Results" and the Lp record, console then results file.
void WriteLpRecords(report::Outputs& out, float Lp);

// The Ls record, console then results file.
void WriteLsRecord(report::Outputs& out, float Ls);

}  // namespace tavro::inductance
