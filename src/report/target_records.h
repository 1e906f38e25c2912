#pragma once
// The console block of the target search, after the M/K table; the results
// file keeps its layout and never receives it. After an empty record, one
// record per crossing:
//   " Elevation for K = 0.1500:" field(10, 3) " in (M =" field(8, 3) " uH)"
// the elevation in the columns of the table's positions' last digits, or,
// when no pair of rows brackets the target, one record naming the range of K
// the sweep covered:
//   " K = 0.1500 is not reached: the swept K runs from" field(7, 4) " to" field(7, 4)
// The target is shown with four decimals and a leading zero, as entered.

#include <string>

#include "common/target_search.h"
#include "report/record.h"

namespace tavro::report {

void WriteTargetSearch(RecordSink& console, const TargetSearch& search);

// The target as the block shows it: 0.1500.
std::string TargetKText(float targetK);

}  // namespace tavro::report
