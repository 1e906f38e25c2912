// The lane sums in plain C++, for any processor. The compiler may put lanes
// side by side in vector registers; each lane's order of operations is that
// of the scalar sum either way, and square root and division are exactly
// rounded in every vector width.

#include <cmath>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {

void SumLanesPortable(const SegmentArrays& primary, int32_t primaryCount,
                      const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                      double* inner) {
    for (int32_t block = laneBegin; block < laneEnd; block += kLaneBlock) {
        double sx[kLaneBlock], sy[kLaneBlock], sz[kLaneBlock];
        double tx[kLaneBlock], ty[kLaneBlock], tz[kLaneBlock];
        double sum[kLaneBlock];
        for (int32_t k = 0; k < kLaneBlock; ++k) {
            sx[k] = secondary.mx[block + k];
            sy[k] = secondary.my[block + k];
            sz[k] = secondary.mz[block + k];
            tx[k] = secondary.dx[block + k];
            ty[k] = secondary.dy[block + k];
            tz[k] = secondary.dz[block + k];
            sum[k] = 0.0;
        }
        for (int32_t i = 0; i < primaryCount; ++i) {
            const double px = primary.mx[i];
            const double py = primary.my[i];
            const double pz = primary.mz[i];
            const double ux = primary.dx[i];
            const double uy = primary.dy[i];
            const double uz = primary.dz[i];
            for (int32_t k = 0; k < kLaneBlock; ++k) {
                const double gx = sx[k] - px;
                const double gy = sy[k] - py;
                const double gz = sz[k] - pz;
                const double distance = std::sqrt((gx * gx + gy * gy) + gz * gz);
                const double dot = (ux * tx[k] + uy * ty[k]) + uz * tz[k];
                sum[k] = sum[k] + dot / distance;
            }
        }
        for (int32_t k = 0; k < kLaneBlock; ++k) {
            inner[block + k] = sum[k];
        }
    }
}

}  // namespace tavro::filament
