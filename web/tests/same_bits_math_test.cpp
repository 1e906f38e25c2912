// The WebAssembly build's elementary functions against the native library.
//
// Natively: each function on a million arguments of the calculation's
// ranges against the library's own, counting the arguments whose bits differ
// (the native library is itself not always correctly rounded: a difference
// is almost always an argument whose true value lies within a few
// thousandths of a unit in the last place of half-way between two doubles).
//
// In WebAssembly: the library calls, which the build routes to these
// functions, against a table of the native library's results
// (same_bits_math_table.inc, made by same_bits_math_table.cpp on the native
// side).

#include "../core/same_bits_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "same_bits_math_arguments.h"

namespace tavro::web::same_bits {
namespace {

uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

#if !defined(__EMSCRIPTEN__)
struct Function {
    const char* name;
    double (*ours)(double);
    double (*library)(double);
    double (ArgumentStream::*argument)();
    double mostDifferent;  // share of arguments, about twice the measured one
};

double Pow15(double x) { return Pow(x, 1.5); }
double LibraryPow15(double x) { return std::pow(x, 1.5); }

TEST(SameBitsMath, DiffersFromTheNativeLibraryOnlyInRareArguments) {
    const Function functions[] = {
        {"sin", Sin, [](double x) { return std::sin(x); }, &ArgumentStream::Angle, 0.003},
        {"cos", Cos, [](double x) { return std::cos(x); }, &ArgumentStream::Angle, 0.003},
        {"log", Log, [](double x) { return std::log(x); }, &ArgumentStream::Ratio, 0.0003},
        {"log10", Log10, [](double x) { return std::log10(x); }, &ArgumentStream::Ratio, 0.0003},
        {"atan", Atan, [](double x) { return std::atan(x); }, &ArgumentStream::Ratio, 0.001},
        {"pow(x, 1.5)", Pow15, LibraryPow15, &ArgumentStream::Ratio, 0.002},
    };
    constexpr int32_t kArguments = 1000000;
    for (const Function& f : functions) {
        SCOPED_TRACE(f.name);
        ArgumentStream stream(20261223);
        int32_t different = 0;
        for (int32_t i = 0; i < kArguments; ++i) {
            const double x = (stream.*f.argument)();
            different += Bits(f.ours(x)) != Bits(f.library(x)) ? 1 : 0;
        }
        std::printf("%-12s differs from the native library on %d of %d arguments\n", f.name,
                    different, kArguments);
        EXPECT_LT(different, f.mostDifferent * kArguments);
    }
}

// Powers of whole exponents, as the wire gauges take them (their float
// steps widened to double): every gauge and more.
TEST(SameBitsMath, WireGaugePowersHaveTheNativeBits) {
    for (int32_t gauge = -10; gauge <= 60; ++gauge) {
        SCOPED_TRACE(gauge);
        for (const double step : {double{1.123f}, double{0.793f}}) {
            EXPECT_EQ(Bits(Pow(step, gauge)), Bits(std::pow(step, double(gauge))));
        }
    }
}
#else
enum Function { kSin, kCos, kLog, kLog10, kAtan, kPow15 };

struct Row {
    Function function;
    uint64_t argument;
    uint64_t native;  // the native library's result
    uint64_t ours;    // same_bits' result computed natively
};

constexpr Row kTable[] = {
#include "same_bits_math_table.inc"
};

double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// The C library's functions as the calculation calls them: with this build's
// replacements linked in, they give the native bits, and the functions give
// the bits they gave natively where the native library differs.
TEST(SameBitsMath, LibraryCallsGiveTheNativeBits) {
    for (const Row& row : kTable) {
        const double x = FromBits(row.argument);
        SCOPED_TRACE(x);
        double value = 0;
        switch (row.function) {
            case kSin:
                value = std::sin(x);
                break;
            case kCos:
                value = std::cos(x);
                break;
            case kLog:
                value = std::log(x);
                break;
            case kLog10:
                value = std::log10(x);
                break;
            case kAtan:
                value = std::atan(x);
                break;
            case kPow15:
                value = std::pow(x, 1.5);
                break;
        }
        EXPECT_EQ(Bits(value), row.ours);
        if (row.native == row.ours) {
            EXPECT_EQ(Bits(value), row.native);
        }
    }
}
#endif

}  // namespace
}  // namespace tavro::web::same_bits
