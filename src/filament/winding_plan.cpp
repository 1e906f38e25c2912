#include "filament/winding_plan.h"

#include <cmath>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/segment_store.h"

namespace tavro::filament {
namespace {

// The chord whose sagitta is sagittaFraction * radius, stored as a 32-bit real.
float SagittaChord(float radiusCm, float sagittaFraction) {
    const double k = 1.0 - double{sagittaFraction};
    const double r = radiusCm;
    return Store32(2.0 * std::sqrt(r * r - (k * r) * (k * r)));
}

}  // namespace

bool PrimaryChordCanGrow(float outerDiameterCm) {
    const float chord =
        SagittaChord(Store32(double{outerDiameterCm} / 2.0), kPrimarySagittaFraction);
    return Store32(double{kChordGrowth} * chord) > chord;
}

WindingPlan PlanPrimary(float innerDiameterCm, float outerDiameterCm, float heightCm, float turns) {
    const float innerRadius = Store32(double{innerDiameterCm} / 2.0);
    const float outerRadius = Store32(double{outerDiameterCm} / 2.0);
    const float radialExtent = Store32(double{outerRadius} - innerRadius);
    const float circumference = Store32(double{kTwoPi32} * outerRadius);

    // Lengthen the chord until the chain fits. The loop ends: the chord grows
    // until the count per turn reaches 0 (or is NaN, which counts as 0), and a
    // chord too small to grow (0, or a denormal that 5 % more rounds back to)
    // leaves the plan with no pieces, as a winding too fine to cut.
    float chord = SagittaChord(outerRadius, kPrimarySagittaFraction);
    int32_t perTurn = 0;
    float degrees = 0;
    int32_t count = 0;
    for (;;) {
        perTurn = NearestInt(double{circumference} / chord);
        degrees = Store32(double{kDegreesPerTurn} / perTurn);
        count = TruncInt(static_cast<double>(perTurn) * turns);
        if (count <= kSegmentStoreCapacity) {
            break;
        }
        const float longer = Store32(double{kChordGrowth} * chord);
        if (!(longer > chord)) {
            perTurn = 0;
            degrees = Store32(double{kDegreesPerTurn} / perTurn);
            count = 0;
            break;
        }
        chord = longer;
    }

    // N points after the first lie N - 1 steps out and up: the last point is
    // at the outer radius and the full height.
    const double steps = static_cast<double>(count) - 1.0;
    return WindingPlan{
        .startRadiusCm = innerRadius,
        .radiusStepCm = Store32(double{radialExtent} / steps),
        .heightStepCm = Store32(double{heightCm} / steps),
        .segmentsPerTurn = perTurn,
        .degreesPerSegment = degrees,
        .segmentCount = count,
    };
}

WindingPlan PlanSecondary(float diameterCm, float turns) {
    const float radius = Store32(double{diameterCm} / 2.0);
    const float chord = SagittaChord(radius, kSecondarySagittaFraction);
    // The circumference is not stored here: the quotient takes 2 pi r in double.
    const int32_t perTurn = NearestInt((double{kTwoPi32} * radius) / chord);
    return WindingPlan{
        .startRadiusCm = radius,
        .radiusStepCm = 0,
        .heightStepCm = 0,
        .segmentsPerTurn = perTurn,
        .degreesPerSegment = Store32(double{kDegreesPerTurn} / perTurn),
        .segmentCount = TruncInt(static_cast<double>(perTurn) * turns),
    };
}

}  // namespace tavro::filament
