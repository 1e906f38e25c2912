#include "inductance/winding_clearance.h"

#include <algorithm>

#include "common/precision.h"

namespace tavro::inductance {

std::optional<ElevationRange> WindingsIntersect(const CoilInputs& answers) {
    const double innerRadius = double{answers.enteredInnerDiameter} / 2.0;
    const double outerRadius = double{answers.enteredOuterDiameter} / 2.0;
    const double secondaryRadius = double{answers.secondaryDiameter} / 2.0;
    if (secondaryRadius < innerRadius) return std::nullopt;
    // The share of the primary's rise over which its radius stays within the
    // secondary's.
    const double widening = outerRadius - innerRadius;
    const double share =
        widening > 0.0 ? std::min(1.0, (secondaryRadius - innerRadius) / widening) : 1.0;
    const double reached = double{answers.enteredHeight} * share;
    const double lowest = std::min(0.0, reached);  // primary heights the secondary reaches
    const double highest = std::max(0.0, reached);
    // The secondary spans elevation .. elevation + its height.
    const double first = std::max<double>(std::min(answers.firstElevation, answers.lastElevation),
                                          lowest - answers.secondaryHeight);
    const double last =
        std::min<double>(std::max(answers.firstElevation, answers.lastElevation), highest);
    if (!(first <= last)) return std::nullopt;
    return ElevationRange{Store32(first), Store32(last)};
}

}  // namespace tavro::inductance
