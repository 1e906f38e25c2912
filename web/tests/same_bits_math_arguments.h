#pragma once
// Arguments in the ranges the calculation uses, drawn the same way on every
// target: chain angles (float degrees, up to 2,000 turns, times the
// program's degrees-to-radians factor), ratios for log, log10 and atan,
// and pow's bases and exponents (wire gauges and the capacitance formula's
// 1.5).

#include <cstdint>

namespace tavro::web::same_bits {

// A 64-bit linear congruential stream, the same numbers on every target.
class ArgumentStream {
public:
    explicit ArgumentStream(uint64_t seed) : state_(seed) {}
    double Uniform() {  // [0, 1)
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * 0x1p-53;
    }
    double Angle() {
        const double turnsLimit[] = {2000.0, 100.0, 10.0};
        const double turns = turnsLimit[count_++ % 3];
        const float degrees = static_cast<float>(Uniform() * turns * 360.0);
        return double{degrees} * 0.017453293;
    }
    double Ratio() {  // 1e-8 .. 1e8, evenly in the logarithm
        double x = 1e-8;
        const double u = Uniform() * 16.0;
        for (int i = 0; i < static_cast<int>(u); ++i) {
            x *= 10.0;
        }
        return x * (1.0 + 9.0 * (u - static_cast<int>(u)));
    }

private:
    uint64_t state_;
    uint64_t count_ = 0;
};

}  // namespace tavro::web::same_bits
