#pragma once
// The primary winding as a chain of straight pieces: a conical helix whose
// radius and height grow by one step per piece while the angle advances by
// the plan's degrees per piece.

#include "filament/segment_store.h"
#include "filament/winding_plan.h"

namespace tavro::filament {

// Fills pieces 1..N of the store (N = the plan's count, at most the store's
// capacity).
//
// Point i lies at the angle of i steps (a 32-bit running sum, so it drifts)
// but at the radius and height of i - 1 steps: points 0 and 1 both lie on the
// inner circle at height 0, so the first piece is a flat chord, and the last
// point reaches the outer radius and the full height. An empty plan (N <= 0)
// writes nothing.
void BuildPrimaryChain(const WindingPlan& plan, SegmentStore& store);

// The primary wire length in cm: the length of the same polygon, each piece's
// length stored as a 32-bit real and added to a 32-bit running sum, in chain
// order. An empty plan measures 0.
float PrimaryWireLength(const WindingPlan& plan);

}  // namespace tavro::filament
