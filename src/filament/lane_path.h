#pragma once
// Which loop sums the lanes: the plain C++ one, or one of the vector loops
// the processor has. Every loop forms each lane's sum with the same
// operations in the same order, so all of them give the same bits; they
// differ only in speed.

#include <optional>
#include <string_view>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {

enum class LanePath { kPortable, kAvx2, kAvx512, kSimd128 };

// The name a user gives the path (TAVRO_SIMD): "portable", "avx2", "avx512",
// and "simd128" for the WebAssembly build's.
std::string_view LanePathName(LanePath path);

// A path by its name, as typed; nothing for any other text. Only the paths a
// user can choose: the WebAssembly build's is not one of them.
std::optional<LanePath> ParseLanePath(std::string_view text);

// Whether this processor runs the path: it has the instructions, and the
// operating system saves the vector registers they use (AVX2: the 256-bit
// halves; AVX-512: those, the upper 256 bits of the 512-bit registers, the
// 16 upper registers and the mask registers) when it switches tasks. The
// portable path always runs.
bool LanePathAvailable(LanePath path);

// The widest path this processor runs.
LanePath FastestLanePath();

// The path's loop; the portable loop for a path this processor does not run.
LaneSumFunction LaneSumFor(LanePath path);

}  // namespace tavro::filament
