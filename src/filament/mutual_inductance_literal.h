#pragma once
// Neumann's formula for the mutual inductance of two filament chains, by the
// midpoint rule: M = (mu0 / 4 pi) * sum over all pairs of (dl_p . dl_s) / r,
// with r the distance between the two pieces' midpoints. mu0 / 4 pi is
// 1e-7 H/m = 1e-3 uH/cm, so the sum in cm is divided by 1000 for microhenries.
//
// This is the plain scalar form: secondary pieces outermost, generated one at
// a time by the chain, primary pieces innermost in index order. The sum over
// the primary for one secondary piece is formed on its own and then added to
// the total, each partial sum rounded to a 64-bit real. The production kernel
// reproduces its bits exactly.

#include <vector>

#include "filament/segment_store.h"
#include "filament/winding_plan.h"

namespace tavro::filament {

// M in microhenries. When innerSums is given, it receives the sum over the
// primary for each secondary piece, in the secondary's order. Nothing guards
// the division: two coinciding midpoints give an infinite or NaN term.
double SumMutualInductanceLiteral(const WindingPlan& primary, const SegmentStore& store,
                                  const WindingPlan& secondary, float heightCm, float turns,
                                  float positionCm, std::vector<double>* innerSums = nullptr);

}  // namespace tavro::filament
