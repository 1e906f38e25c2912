#pragma once
// Where the coupling equals a wanted value: the elevations found between
// neighbouring rows of the sweep that bracket it.

#include <optional>
#include <vector>

#include "common/run_results.h"

namespace tavro {

struct TargetSearch {
    float targetK = 0;
    // One row per crossing, in sweep order: the elevation found, with M and K
    // summed there exactly as a pass of the sweep would.
    std::vector<CouplingRow> crossings;
    // The range of K the sweep covered (finite rows only); empty without rows.
    std::optional<float> lowestK, highestK;
    int32_t extraPasses = 0;  // sums made at new elevations
};

}  // namespace tavro
