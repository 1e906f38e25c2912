#pragma once
// The resonator's quantities are 32-bit reals worked out in double from their
// stored inputs. This is the one place where a double becomes a stored 32-bit
// value.

namespace tavro::resonator {

constexpr float Store32(double x) { return static_cast<float>(x); }

}  // namespace tavro::resonator
