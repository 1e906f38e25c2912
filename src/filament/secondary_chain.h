#pragma once
// The secondary winding as a chain of straight pieces generated one at a
// time: a cylindrical helix of constant radius whose bottom point stands at
// the current position on the axis and which rises height / turns per turn of
// its running angle.

#include "filament/segment_store.h"
#include "filament/winding_plan.h"

namespace tavro::filament {

// The chain's previous point and its running angle.
struct SecondaryChainState {
    double x, y, z;      // cm
    float angleDegrees;  // 32-bit running sum of the angle steps
};

// The first point: on the +x axis at the secondary's radius, at the position.
SecondaryChainState StartSecondaryChain(const WindingPlan& plan, float positionCm);

// Advances the angle by one step and returns the piece from the previous point
// to the new one. The new point's height is (angle / 360) * height / turns
// above the position, so it follows the drift of the 32-bit running angle.
FilamentSegment NextSecondarySegment(SecondaryChainState& state, const WindingPlan& plan,
                                     float heightCm, float turns, float positionCm);

}  // namespace tavro::filament
