#pragma once
// The pieces the SVG pictures are drawn with: coordinates to a hundredth of a
// pixel, axes ticked at round numbers, the map of a value onto pixels, and
// text escaped for XML.

#include <string>
#include <string_view>

namespace tavro::report {

// A coordinate to a hundredth of a pixel, '.' as the point whatever the
// locale.
std::string Px(double x);

// n times ten to the power e, written out in full; trailing zeros of the
// decimals are dropped unless keepZeros.
std::string ScaledInteger(long long n, int e, bool keepZeros = false);

// Ticks at round numbers: multiples of step = unit x 10^exponent with unit 1,
// 2 or 5, from first x step to last x step, covering the data.
struct Axis {
    int unit;
    int exponent;
    long long first;
    long long last;
    double Step() const;
    double Low() const { return static_cast<double>(first) * Step(); }
    double High() const { return static_cast<double>(last) * Step(); }
    std::string Label(long long k) const { return ScaledInteger(k * unit, exponent); }
};

// About seven ticks over low to high; an empty range is widened by a tenth
// of its value, or by `emptySpan` about 0.
Axis RoundAxis(double low, double high, double emptySpan);

// Maps a value of an axis onto the pixels from `from` (the axis's low end)
// to `to`.
struct Scale {
    double low, high, from, to;
    double operator()(double v) const { return from + (v - low) / (high - low) * (to - from); }
};

std::string Escaped(std::string_view text);

}  // namespace tavro::report
