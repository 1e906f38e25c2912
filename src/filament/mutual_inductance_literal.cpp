/*
 * Steps along the secondary chain and, for each piece, runs over the stored primary pieces, so the
 * work grows with the product of both counts.
 */
#include "filament/mutual_inductance_literal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "filament/constants.h"
#include "filament/secondary_chain.h"

namespace tavro::filament {

double SumMutualInductanceLiteral(const WindingPlan& primary, const SegmentStore& store,
                                  const WindingPlan& secondary, float heightCm, float turns,
                                  float positionCm, std::vector<double>* innerSums) {
    // Clamped before the cast: a negative count would otherwise become a huge unsigned one, and a
    // large one would read past the store.
    const auto primaryCount =
        static_cast<std::size_t>(std::clamp(primary.segmentCount, 0, kSegmentStoreCapacity));
    double sum = 0.0;  // cm
    SecondaryChainState chain = StartSecondaryChain(secondary, positionCm);
    for (int32_t j = 1; j <= secondary.segmentCount; ++j) {
        const FilamentSegment s =
            NextSecondarySegment(chain, secondary, heightCm, turns, positionCm);
        double inner = 0.0;
        for (std::size_t i = 0; i < primaryCount; ++i) {
            const double gx = s.mx - store.mx[i];
            const double gy = s.my - store.my[i];
            const double gz = s.mz - store.mz[i];
            // Keep this grouping, x and y before z: regrouped additions can round differently from
            // the lane loops.
            const double distance = std::sqrt((gx * gx + gy * gy) + gz * gz);
            const double dot = (store.dx[i] * s.dx + store.dy[i] * s.dy) + store.dz[i] * s.dz;
            inner = inner + dot / distance;
        }
        if (innerSums != nullptr) {
            // Appended without clearing, so a reused vector keeps its earlier entries.
            innerSums->push_back(inner);
        }
        sum = sum + inner;
    }
    return sum / kSumPerMicrohenry;
}

}  // namespace tavro::filament
