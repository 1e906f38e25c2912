#pragma once
// The inner loop of the double sum, laid out for vector lanes: each lane is
// one secondary piece, and every lane runs over all primary pieces in index
// order, so a lane's sum is formed in exactly the order of the scalar sum.
//
// Kept free of library templates on purpose: two implementations are compiled
// for AVX2 and AVX-512 and must not leave out-of-line copies of shared inline functions
// that a machine without AVX2 could end up calling.

#include <cstdint>

namespace tavro::filament {

// Lanes are handled in blocks of this many; the secondary arrays are padded
// to a whole number of blocks.
constexpr int32_t kLaneBlock = 16;

// Pieces as six parallel arrays of midpoints and directions (cm): the
// primary chain, or the secondary pieces one per lane (then holding whole
// lane blocks).
struct SegmentArrays {
    const double* mx;
    const double* my;
    const double* mz;
    const double* dx;
    const double* dy;
    const double* dz;
};

// For each lane j in [laneBegin, laneEnd) (both multiples of kLaneBlock):
// inner[j] = sum over primary i in order of dot_ij / d_ij, with
// d = sqrt((gx*gx + gy*gy) + gz*gz) for the gap g = s_j - p_i between the
// midpoints and dot = (ux*tx + uy*ty) + uz*tz of the two directions.
using LaneSumFunction = void (*)(const SegmentArrays& primary, int32_t primaryCount,
                                 const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                                 double* inner);

void SumLanesPortable(const SegmentArrays& primary, int32_t primaryCount,
                      const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                      double* inner);

#if defined(__wasm_simd128__)
// The WebAssembly build's 128-bit vector loop.
void SumLanesSimd128(const SegmentArrays& primary, int32_t primaryCount,
                     const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                     double* inner);
#endif

#if defined(__x86_64__)
// Need a CPU with AVX2, or with AVX-512 (checked at run time before either
// is chosen).
void SumLanesAvx2(const SegmentArrays& primary, int32_t primaryCount,
                  const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                  double* inner);
void SumLanesAvx512(const SegmentArrays& primary, int32_t primaryCount,
                    const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                    double* inner);
#endif

}  // namespace tavro::filament
