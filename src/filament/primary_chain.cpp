#include "filament/primary_chain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/precision.h"
#include "filament/constants.h"

namespace tavro::filament {

float BuildPrimaryChain(const WindingPlan& plan, SegmentStore& store, bool measureLength) {
    double previousX = plan.startRadiusCm;
    double previousY = 0.0;
    double previousZ = 0.0;
    float angle = 0;   // degrees
    float length = 0;  // cm
    const int32_t count = std::min(plan.segmentCount, kSegmentStoreCapacity);
    for (int32_t i = 1; i <= count; ++i) {
        angle = Store32(double{angle} + plan.degreesPerSegment);
        const double stepsOut = static_cast<double>(i - 1);
        const float radius = Store32(stepsOut * plan.radiusStepCm + plan.startRadiusCm);
        const double radians = double{angle} * kRadiansPerDegree;
        const double x = std::cos(radians) * radius;
        const double y = std::sin(radians) * radius;
        const double z = stepsOut * plan.heightStepCm;

        const auto k = static_cast<std::size_t>(i - 1);
        store.mx[k] = (previousX + x) / 2.0;
        store.my[k] = (previousY + y) / 2.0;
        store.mz[k] = (previousZ + z) / 2.0;
        const double dx = x - previousX;
        const double dy = y - previousY;
        const double dz = z - previousZ;
        store.dx[k] = dx;
        store.dy[k] = dy;
        store.dz[k] = dz;
        if (measureLength) {
            const float piece = Store32(std::sqrt(dx * dx + dy * dy + dz * dz));
            length = Store32(double{length} + piece);
        }
        previousX = x;
        previousY = y;
        previousZ = z;
    }
    return length;
}

}  // namespace tavro::filament
