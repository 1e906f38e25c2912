// The lane sums with WebAssembly's 128-bit vectors: two lanes per register.
// A block's lanes are taken a few registers at a time, each group running
// over every primary piece in index order, so each lane's sum is formed in
// exactly the scalar sum's order; square root and division are exactly
// rounded in every lane, and only separate multiplies and adds are used.
//
// This file is compiled for the WebAssembly build alone, with -msimd128.

#include <wasm_simd128.h>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {
namespace {

// Registers summed together: enough square roots and divisions in flight
// to keep the divider busy, few enough that every value stays in a register.
constexpr int kRegisters = 2;
constexpr int kGroupLanes = 2 * kRegisters;
static_assert(kLaneBlock % kGroupLanes == 0, "whole groups per lane block");

void SumGroup(const SegmentArrays& primary, int32_t primaryCount, const SegmentArrays& secondary,
              int32_t lane, double* inner) {
    v128_t sx[kRegisters], sy[kRegisters], sz[kRegisters];
    v128_t tx[kRegisters], ty[kRegisters], tz[kRegisters];
    v128_t sum[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        const int32_t at = lane + 2 * r;
        sx[r] = wasm_v128_load(secondary.mx + at);
        sy[r] = wasm_v128_load(secondary.my + at);
        sz[r] = wasm_v128_load(secondary.mz + at);
        tx[r] = wasm_v128_load(secondary.dx + at);
        ty[r] = wasm_v128_load(secondary.dy + at);
        tz[r] = wasm_v128_load(secondary.dz + at);
        sum[r] = wasm_f64x2_splat(0.0);
    }
    for (int32_t i = 0; i < primaryCount; ++i) {
        const v128_t px = wasm_v128_load64_splat(primary.mx + i);
        const v128_t py = wasm_v128_load64_splat(primary.my + i);
        const v128_t pz = wasm_v128_load64_splat(primary.mz + i);
        const v128_t ux = wasm_v128_load64_splat(primary.dx + i);
        const v128_t uy = wasm_v128_load64_splat(primary.dy + i);
        const v128_t uz = wasm_v128_load64_splat(primary.dz + i);
        for (int r = 0; r < kRegisters; ++r) {
            const v128_t gx = wasm_f64x2_sub(sx[r], px);
            const v128_t gy = wasm_f64x2_sub(sy[r], py);
            const v128_t gz = wasm_f64x2_sub(sz[r], pz);
            const v128_t squared =
                wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_mul(gx, gx), wasm_f64x2_mul(gy, gy)),
                               wasm_f64x2_mul(gz, gz));
            const v128_t distance = wasm_f64x2_sqrt(squared);
            const v128_t dot =
                wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_mul(ux, tx[r]), wasm_f64x2_mul(uy, ty[r])),
                               wasm_f64x2_mul(uz, tz[r]));
            sum[r] = wasm_f64x2_add(sum[r], wasm_f64x2_div(dot, distance));
        }
    }
    for (int r = 0; r < kRegisters; ++r) {
        wasm_v128_store(inner + lane + 2 * r, sum[r]);
    }
}

}  // namespace

void SumLanesSimd128(const SegmentArrays& primary, int32_t primaryCount,
                     const SegmentArrays& secondary, int32_t laneBegin, int32_t laneEnd,
                     double* inner) {
    for (int32_t lane = laneBegin; lane < laneEnd; lane += kGroupLanes) {
        SumGroup(primary, primaryCount, secondary, lane, inner);
    }
}

}  // namespace tavro::filament
