/*
 * Yields the secondary's pieces one at a time without storing them. The caller starts a state once
 * and passes it to each later call with the same plan and position, since each piece begins at the
 * point the last call left there.
 */
#include "filament/secondary_chain.h"

#include <cmath>

#include "common/precision.h"
#include "filament/constants.h"

namespace tavro::filament {

SecondaryChainState StartSecondaryChain(const WindingPlan& plan, float positionCm) {
    return SecondaryChainState{plan.startRadiusCm, 0.0, positionCm, 0};
}

FilamentSegment NextSecondarySegment(SecondaryChainState& state, const WindingPlan& plan,
                                     float heightCm, float turns, float positionCm) {
    state.angleDegrees = Store32(double{state.angleDegrees} + plan.degreesPerSegment);
    const double angle = state.angleDegrees;
    const double radians = angle * kRadiansPerDegree;
    const double x = std::cos(radians) * plan.startRadiusCm;
    const double y = std::sin(radians) * plan.startRadiusCm;
    // Height follows the angle, not a step count: at 180 degrees, with 50 cm and 100 turns, the
    // point stands 0.25 cm above the position.
    const double z = ((angle / double{kDegreesPerTurn}) * heightCm) / turns + positionCm;
    const FilamentSegment piece{
        (state.x + x) * 0.5, (state.y + y) * 0.5, (state.z + z) * 0.5,
        x - state.x,         y - state.y,         z - state.z,
    };
    state.x = x;
    state.y = y;
    state.z = z;
    return piece;
}

}  // namespace tavro::filament
