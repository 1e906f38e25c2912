#pragma once
// The report's self-inductance records.

#include <string>

#include "report/record.h"

namespace tavro::report {

// " Calculational Results" and the Lp record, console then results file.
void WriteLpRecords(Outputs& out, float Lp);

// The Ls record, console then results file.
void WriteLsRecord(Outputs& out, float Ls);

// The console record for a correction argument outside its range:
// " Illegal value for x:" and the argument.
std::string IllegalValueRecord(float x);

}  // namespace tavro::report
