#pragma once
// The inductance formulas keep their named quantities as 32-bit reals and work
// out every expression in double from them. This is the one place where a
// double becomes a stored 32-bit value.

namespace tavro::inductance {

constexpr float Store32(double x) { return static_cast<float>(x); }

}  // namespace tavro::inductance
