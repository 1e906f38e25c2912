#pragma once
// One straight piece of a winding, and the primary's chain of them.

#include <array>
#include <cstdint>

namespace tavro::filament {

// Midpoint and direction of a piece, in centimetres. The direction is end
// minus start, not normalised: its length is the piece's length.
struct FilamentSegment {
    double mx, my, mz;  // cm
    double dx, dy, dz;  // cm
};

// The primary chain can hold at most this many pieces; the plan makes the
// pieces per turn coarser until the chain fits.
constexpr int32_t kSegmentStoreCapacity = 8190;

// The primary chain as six parallel arrays, read in index order by the double
// sum. Piece 1 of the chain is at index 0; entries past the current count are
// left over from nothing and never read.
struct SegmentStore {
    std::array<double, kSegmentStoreCapacity> mx;  // midpoint, cm
    std::array<double, kSegmentStoreCapacity> my;
    std::array<double, kSegmentStoreCapacity> mz;
    std::array<double, kSegmentStoreCapacity> dx;  // direction, cm
    std::array<double, kSegmentStoreCapacity> dy;
    std::array<double, kSegmentStoreCapacity> dz;
};

}  // namespace tavro::filament
