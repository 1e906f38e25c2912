#pragma once
// A picture of the sweep as SVG 1.1, 800 x 500: the coefficient of coupling K
// (left axis) and the mutual inductance M (right axis) against the elevation,
// every computed point marked, ticks at round numbers over a light grid, and
// a title naming the primary's shape and both coils' main dimensions. With a
// target K, its line and the elevations found for it are marked too. K is a
// solid line with round marks, M a dashed one with square marks, so the two
// stay apart when printed without colour.

#include <ostream>
#include <span>

#include "common/run_results.h"
#include "common/target_crossing.h"

namespace tavro::report {

// `entered`: the answers as entered, for the title. `target` may be null.
void WritePlotSvg(std::ostream& out, const CoilInputs& entered, std::span<const CouplingRow> rows,
                  const TargetSearch* target);

}  // namespace tavro::report
