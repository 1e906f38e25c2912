// Writes same_bits_math_table.inc: for arguments of the calculation's ranges,
// the native library's result and this build's own (same_bits_math.cpp),
// as exact bits. Run once on the native side (glibc):
//   g++ -std=c++20 -O2 -ffp-contract=off web/tests/same_bits_math_table.cpp \
//       web/core/same_bits_math.cpp -o table && ./table > web/tests/same_bits_math_table.inc

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "../core/same_bits_math.h"
#include "same_bits_math_arguments.h"

namespace {

uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void Row(const char* function, double x, double native, double ours) {
    std::printf("{%s, 0x%016" PRIx64 ", 0x%016" PRIx64 ", 0x%016" PRIx64 "},\n", function, Bits(x),
                Bits(native), Bits(ours));
}

}  // namespace

int main() {
    using namespace tavro::web::same_bits;
    ArgumentStream stream(1);
    std::printf("// function, argument, native library's result, same_bits result (bits)\n");
    for (int i = 0; i < 100; ++i) {
        const double angle = stream.Angle();
        Row("kSin", angle, std::sin(angle), Sin(angle));
        Row("kCos", angle, std::cos(angle), Cos(angle));
        const double ratio = stream.Ratio();
        Row("kLog", ratio, std::log(ratio), Log(ratio));
        Row("kLog10", ratio, std::log10(ratio), Log10(ratio));
        Row("kAtan", ratio, std::atan(ratio), Atan(ratio));
        Row("kPow15", ratio, std::pow(ratio, 1.5), Pow(ratio, 1.5));
    }
    return 0;
}
