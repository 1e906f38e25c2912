// The lane sums with AVX-512: eight lanes per register, two registers per
// block, so that each broadcast primary piece meets sixteen secondary pieces
// at once, as in the AVX2 loop, with half the instructions. Each lane's
// operations and their order are those of the scalar sum, only separate
// multiplies and adds are used (never fused ones), and square root and
// division are exactly rounded in every width: the sums are the AVX2 loop's
// and the scalar sum's, bit for bit.
//
// This file is compiled with -mavx512f and holds nothing but this function.

#include <immintrin.h>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {

static_assert(kLaneBlock == 16, "two registers of eight lanes");

void SumLanesAvx512(const SegmentArrays& primary, int32_t primaryCount,
                    const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                    double* inner) {
    constexpr int kRegisters = 2;
    // Every lane kept: the same instruction as the unmasked square root,
    // which this compiler's header builds from an uninitialised value that
    // its own warnings then flag.
    constexpr __mmask8 kAllLanes = 0xFF;
    for (int32_t block = laneBegin; block < laneEnd; block += kLaneBlock) {
        __m512d sx[kRegisters], sy[kRegisters], sz[kRegisters];
        __m512d tx[kRegisters], ty[kRegisters], tz[kRegisters];
        __m512d sum[kRegisters];
        for (int r = 0; r < kRegisters; ++r) {
            const int32_t lane = block + 8 * r;
            sx[r] = _mm512_loadu_pd(secondary.mx + lane);
            sy[r] = _mm512_loadu_pd(secondary.my + lane);
            sz[r] = _mm512_loadu_pd(secondary.mz + lane);
            tx[r] = _mm512_loadu_pd(secondary.dx + lane);
            ty[r] = _mm512_loadu_pd(secondary.dy + lane);
            tz[r] = _mm512_loadu_pd(secondary.dz + lane);
            sum[r] = _mm512_setzero_pd();
        }
        for (int32_t i = 0; i < primaryCount; ++i) {
            const __m512d px = _mm512_set1_pd(primary.mx[i]);
            const __m512d py = _mm512_set1_pd(primary.my[i]);
            const __m512d pz = _mm512_set1_pd(primary.mz[i]);
            const __m512d ux = _mm512_set1_pd(primary.dx[i]);
            const __m512d uy = _mm512_set1_pd(primary.dy[i]);
            const __m512d uz = _mm512_set1_pd(primary.dz[i]);
            for (int r = 0; r < kRegisters; ++r) {
                const __m512d gx = _mm512_sub_pd(sx[r], px);
                const __m512d gy = _mm512_sub_pd(sy[r], py);
                const __m512d gz = _mm512_sub_pd(sz[r], pz);
                const __m512d squared =
                    _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(gx, gx), _mm512_mul_pd(gy, gy)),
                                  _mm512_mul_pd(gz, gz));
                const __m512d distance = _mm512_maskz_sqrt_pd(kAllLanes, squared);
                const __m512d dot =
                    _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(ux, tx[r]), _mm512_mul_pd(uy, ty[r])),
                                  _mm512_mul_pd(uz, tz[r]));
                sum[r] = _mm512_add_pd(sum[r], _mm512_div_pd(dot, distance));
            }
        }
        for (int r = 0; r < kRegisters; ++r) {
            _mm512_storeu_pd(inner + block + 8 * r, sum[r]);
        }
    }
}

}  // namespace tavro::filament
