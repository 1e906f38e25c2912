/*
 * Generates the primary's helix piece by piece and uses that one walk for two results: the arrays
 * of midpoints and directions, and the length of the wire. A template walker computes the points
 * and hands each finished piece to a callable, so both results rest on identical geometry. Nothing
 * is kept between walks, so the two functions can be called in either order.
 */
#include "filament/primary_chain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/precision.h"
#include "filament/constants.h"

namespace tavro::filament {
namespace {

// Walks the chain's pieces 1..N in order, handing each piece's index from 0,
// midpoint and direction to `piece`.
template <typename PieceWork>
void WalkPrimaryChain(const WindingPlan& plan, PieceWork&& piece) {
    double previousX = plan.startRadiusCm;
    double previousY = 0.0;
    double previousZ = 0.0;
    float angle = 0;  // degrees
    // The cap keeps the largest index, count - 1, inside the store's arrays whatever the plan
    // says.
    const int32_t count = std::min(plan.segmentCount, kSegmentStoreCapacity);
    for (int32_t i = 1; i <= count; ++i) {
        angle = Store32(double{angle} + plan.degreesPerSegment);
        const double stepsOut = static_cast<double>(i - 1);
        // With a start radius of 10 and a step of 2, pieces 1, 2 and 3 end at radii 10, 12 and 14.
        const float radius = Store32(stepsOut * plan.radiusStepCm + plan.startRadiusCm);
        const double radians = double{angle} * kRadiansPerDegree;
        const double x = std::cos(radians) * radius;
        const double y = std::sin(radians) * radius;
        const double z = stepsOut * plan.heightStepCm;
        piece(static_cast<std::size_t>(i - 1), FilamentSegment{
                                                   (previousX + x) / 2.0,
                                                   (previousY + y) / 2.0,
                                                   (previousZ + z) / 2.0,
                                                   x - previousX,
                                                   y - previousY,
                                                   z - previousZ,
                                               });
        // The end point is carried over unrounded, so the next piece starts exactly where this one
        // stopped.
        previousX = x;
        previousY = y;
        previousZ = z;
    }
}

}  // namespace

void BuildPrimaryChain(const WindingPlan& plan, SegmentStore& store) {
    WalkPrimaryChain(plan, [&](std::size_t k, const FilamentSegment& s) {
        store.mx[k] = s.mx;
        store.my[k] = s.my;
        store.mz[k] = s.mz;
        store.dx[k] = s.dx;
        store.dy[k] = s.dy;
        store.dz[k] = s.dz;
    });
}

float PrimaryWireLength(const WindingPlan& plan) {
    float length = 0;  // cm
    WalkPrimaryChain(plan, [&](std::size_t, const FilamentSegment& s) {
        // The root is taken in double before rounding: a direction of (3, 4, 0) adds 5 cm.
        const float piece = Store32(std::sqrt(s.dx * s.dx + s.dy * s.dy + s.dz * s.dz));
        length = Store32(double{length} + piece);
    });
    return length;
}

}  // namespace tavro::filament
