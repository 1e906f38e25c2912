// The WebAssembly build's elementary functions: the C library's own are
// replaced by these, linked into the module ahead of it, so that the core
// computes the native program's bits (see same_bits_math.h). Only the
// functions the calculation calls are replaced.

#include <cstring>

#include "same_bits_math.h"

namespace same_bits = tavro::web::same_bits;

namespace {

// The chains take the cosine and then the sine of each angle: both come from
// one reduction, the last argument's kept (the module runs on one thread).
struct LastAngle {
    double x = 0.0;
    double sine = 0.0;
    double cosine = 1.0;
};
LastAngle last;

const LastAngle& SinCos(double x) {
    if (std::memcmp(&x, &last.x, sizeof x) != 0) {
        last.x = x;
        same_bits::SinCos(x, last.sine, last.cosine);
    }
    return last;
}

}  // namespace

extern "C" {
double sin(double x) { return SinCos(x).sine; }
double cos(double x) { return SinCos(x).cosine; }
double log(double x) { return same_bits::Log(x); }
double log10(double x) { return same_bits::Log10(x); }
double atan(double x) { return same_bits::Atan(x); }
double exp(double x) { return same_bits::Exp(x); }
double pow(double x, double y) { return same_bits::Pow(x, y); }
}
