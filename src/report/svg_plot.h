#pragma once
// A picture of the sweep as SVG 1.1, 800 x 500: the coefficient of coupling K
// (left axis) and the mutual inductance M (right axis) against the elevation,
// every computed point marked, ticks at round numbers over a light grid, and
// a title naming the primary's shape and both coils' main dimensions. With a
// target K, its line and the elevations found for it are marked too.
//
// Since K = M / sqrt(Lp Ls), the two are one curve: the M axis is the K axis
// times sqrt(Lp Ls), so each mark reads as K on the left and M on the right.
// Where K is undefined (Lp Ls not positive), M is drawn alone, dashed, with
// square marks, on its own scale.

#include <ostream>
#include <vector>

#include "common/run_results.h"
#include "common/target_search.h"

namespace tavro::report {

// `entered`: the answers as entered, for the title. `target` may be null.
// `tapRows`: K at the primary's tap over the same elevations, drawn as a
// second curve on the K axis (its M follows the tap's Lp, not the right
// axis); null for none.
void WritePlotSvg(std::ostream& out, const CoilInputs& entered, const RunResults& results,
                  const TargetSearch* target, const std::vector<CouplingRow>* tapRows = nullptr);

}  // namespace tavro::report
