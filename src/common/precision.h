#pragma once
// Stored widths. Every expression is worked out in double from its 32-bit and
// 64-bit operands; a value becomes a 32-bit real only where it is stored,
// through Store32, so the rounding points stay visible. Counts come from
// reals by NearestInt (halves away from zero) or TruncInt (toward zero).

#include <cmath>
#include <cstdint>
#include <limits>

namespace tavro {

constexpr float Store32(double x) { return static_cast<float>(x); }

// Toward zero. A value beyond the 32-bit range saturates at its end and a NaN
// gives 0, so that degenerate dimensions give a defined (empty or clipped)
// count rather than an undefined conversion.
inline int32_t TruncInt(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline int32_t NearestInt(double x) { return TruncInt(std::round(x)); }

}  // namespace tavro
