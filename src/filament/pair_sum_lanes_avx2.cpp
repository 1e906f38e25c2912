// The lane sums with AVX2: four lanes per register, four registers per block,
// so that sixteen independent square roots and divisions are in flight while
// each primary piece is broadcast once. Square root and division are the
// bound (they share the divider); the rest hides behind them. Only separate
// multiplies and adds are used, never fused ones, so every operation is
// rounded exactly where the scalar sum rounds it.
//
// This file is compiled with -mavx2 and holds nothing but this function.

#include <immintrin.h>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {

static_assert(kLaneBlock == 16, "four registers of four lanes");

void SumLanesAvx2(const SegmentArrays& primary, int32_t primaryCount,
                  const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                  double* inner) {
    constexpr int kRegisters = 4;
    for (int32_t block = laneBegin; block < laneEnd; block += kLaneBlock) {
        __m256d sx[kRegisters], sy[kRegisters], sz[kRegisters];
        __m256d tx[kRegisters], ty[kRegisters], tz[kRegisters];
        __m256d sum[kRegisters];
        for (int r = 0; r < kRegisters; ++r) {
            const int32_t lane = block + 4 * r;
            sx[r] = _mm256_load_pd(secondary.mx + lane);
            sy[r] = _mm256_load_pd(secondary.my + lane);
            sz[r] = _mm256_load_pd(secondary.mz + lane);
            tx[r] = _mm256_load_pd(secondary.dx + lane);
            ty[r] = _mm256_load_pd(secondary.dy + lane);
            tz[r] = _mm256_load_pd(secondary.dz + lane);
            sum[r] = _mm256_setzero_pd();
        }
        for (int32_t i = 0; i < primaryCount; ++i) {
            const __m256d px = _mm256_broadcast_sd(primary.mx + i);
            const __m256d py = _mm256_broadcast_sd(primary.my + i);
            const __m256d pz = _mm256_broadcast_sd(primary.mz + i);
            const __m256d ux = _mm256_broadcast_sd(primary.dx + i);
            const __m256d uy = _mm256_broadcast_sd(primary.dy + i);
            const __m256d uz = _mm256_broadcast_sd(primary.dz + i);
            for (int r = 0; r < kRegisters; ++r) {
                const __m256d gx = _mm256_sub_pd(sx[r], px);
                const __m256d gy = _mm256_sub_pd(sy[r], py);
                const __m256d gz = _mm256_sub_pd(sz[r], pz);
                const __m256d squared =
                    _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy)),
                                  _mm256_mul_pd(gz, gz));
                const __m256d distance = _mm256_sqrt_pd(squared);
                const __m256d dot =
                    _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(ux, tx[r]), _mm256_mul_pd(uy, ty[r])),
                                  _mm256_mul_pd(uz, tz[r]));
                sum[r] = _mm256_add_pd(sum[r], _mm256_div_pd(dot, distance));
            }
        }
        for (int r = 0; r < kRegisters; ++r) {
            _mm256_store_pd(inner + block + 4 * r, sum[r]);
        }
    }
}

}  // namespace tavro::filament
