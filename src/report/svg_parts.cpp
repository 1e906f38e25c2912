#include "report/svg_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tavro::report {

double Axis::Step() const { return unit * std::pow(10.0, exponent); }

namespace {

// The magnitude of n, whatever n (the most negative count included).
unsigned long long Magnitude(long long n) {
    return n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
}

}  // namespace

// A coordinate to a hundredth of a pixel, '.' as the point whatever the
// locale; one far outside the picture (never drawn) is held to a billion
// pixels, and one that is not a number stands at 0.
std::string Px(double x) {
    x = std::isnan(x) ? 0.0 : std::clamp(x, -1e9, 1e9);
    const long long hundredths = std::llround(x * 100);
    const unsigned long long magnitude = Magnitude(hundredths);
    std::string text(hundredths < 0 ? 1 : 0, '-');
    text += std::to_string(magnitude / 100);
    const unsigned long long fraction = magnitude % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// n times ten to the power e, written out in full; trailing zeros of the
// decimals are dropped unless keepZeros.
std::string ScaledInteger(long long n, int e, bool keepZeros) {
    if (n == 0 && !keepZeros) return "0";
    std::string digits = std::to_string(Magnitude(n));
    std::string sign = n < 0 ? "-" : "";
    if (e >= 0) return sign + digits + std::string(static_cast<size_t>(e), '0');
    const auto decimals = static_cast<size_t>(-e);
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    std::string text =
        digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
    if (keepZeros) return sign + text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return sign + text;
}

Axis RoundAxis(double low, double high, double emptySpan) {
    if (!(high > low)) {
        const double pad = low != 0 ? std::fabs(low) * 0.1 : emptySpan;
        low -= pad;
        high += pad;
    }
    const double rough = (high - low) / 7;
    int exponent = static_cast<int>(std::floor(std::log10(rough)));
    const double scaled = rough / std::pow(10.0, exponent);
    int unit = scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10;
    if (unit == 10) {
        unit = 1;
        ++exponent;
    }
    Axis axis{unit, exponent, 0, 0};
    const double step = axis.Step();
    // A hair of slack, so that a value lying on a tick does not add one more.
    axis.first = static_cast<long long>(std::floor(low / step + 1e-9));
    axis.last = static_cast<long long>(std::ceil(high / step - 1e-9));
    if (axis.last <= axis.first) axis.last = axis.first + 1;
    return axis;
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tavro::report
