#pragma once
// The sweep table as comma-separated values for spreadsheets and plotting
// tools: a header line "elevation_in,M_uH,K" and one line per elevation, each
// ending in CR LF, numbers in their shortest round-trip form with '.' as the
// decimal point. An undefined value (NaN or an infinity) is an empty field.

#include <ostream>
#include <span>

#include "common/run_results.h"

namespace tavro::report {

void WriteSweepCsv(std::ostream& out, std::span<const CouplingRow> rows);

}  // namespace tavro::report
