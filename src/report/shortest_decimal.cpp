#include "report/shortest_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace tavro::report {
namespace {

// Non-finite values have no decimal form; the writers keep them apart, this
// is only a readable fallback.
bool NonFinite(double x, std::string& text) {
    if (std::isnan(x)) {
        text = "nan";
        return true;
    }
    if (std::isinf(x)) {
        text = x < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// digits: the significant digits d1 d2 ... dn (no point, no sign, no
// trailing zeros); the value is d1.d2...dn times ten to the power exponent.
// A whole number wider than its digits is written plain with its exact
// digits (156122512, not 156122510), as to_chars does.
std::string Layout(double x, const std::string& digits, int exponent) {
    const bool negative = std::signbit(x);
    const int n = static_cast<int>(digits.size());
    std::string scientific(1, digits[0]);
    if (n > 1) {
        scientific += '.';
        scientific.append(digits, 1);
    }
    scientific += exponent < 0 ? "e-" : "e+";
    const int power = std::abs(exponent);
    if (power < 10) scientific += '0';
    scientific += std::to_string(power);

    std::string plain;
    if (exponent < 0) {
        plain = "0.";
        plain.append(static_cast<size_t>(-exponent - 1), '0');
        plain += digits;
    } else if (exponent + 1 > n) {
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", std::fabs(x));
        plain = exact;
    } else if (exponent + 1 == n) {
        plain = digits;
    } else {
        plain = digits;
        plain.insert(static_cast<size_t>(exponent + 1), 1, '.');
    }
    std::string text = negative ? "-" : "";
    text += plain.size() <= scientific.size() ? plain : scientific;
    return text;
}

template <typename Real>
Real ReadBack(const char* text);
template <>
float ReadBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <>
double ReadBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}

template <typename Real>
std::string ByPrintf(Real x, int maxDigits) {
    std::string text;
    if (NonFinite(x, text)) return text;
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    // "%.*e" writes d.ddd...e±XX correctly rounded; the first precision whose
    // text reads back to x gives the shortest digits, and the closest ones.
    char buffer[40];
    for (int precision = 0; precision < maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, double{x});
        if (ReadBack<Real>(buffer) == x) break;
    }
    const char* p = buffer;
    if (*p == '-') ++p;
    std::string digits;
    // Whatever the locale's decimal point, only the digits are kept.
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return Layout(double{x}, digits, exponent);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <typename Real>
std::string ByToChars(Real x) {
    std::string text;
    if (NonFinite(x, text)) return text;
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}
#endif

}  // namespace

namespace detail {
std::string ShortestDecimalByPrintf(float x) { return ByPrintf(x, 9); }
std::string ShortestDecimalByPrintf(double x) { return ByPrintf(x, 17); }
}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string ShortestDecimal(float x) { return ByToChars(x); }
std::string ShortestDecimal(double x) { return ByToChars(x); }
#else
std::string ShortestDecimal(float x) { return detail::ShortestDecimalByPrintf(x); }
std::string ShortestDecimal(double x) { return detail::ShortestDecimalByPrintf(x); }
#endif

}  // namespace tavro::report
