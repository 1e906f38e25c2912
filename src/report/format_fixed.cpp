#include "report/format_fixed.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <version>

namespace tavro::report {
namespace {

// Significant digits a value may show: what its stored width can carry.
constexpr int kDigits32 = 7;
constexpr int kDigits64 = 16;

// The exact decimal expansion of |x| as 0.D1D2D3... x 10^exponent, D1 != 0.
// A double's exact expansion has at most 767 significant digits, so asking
// for 770 digits after the first never rounds.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits ExactDigits(double magnitude) {
    char buffer[800];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                std::chars_format::scientific, 770);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
#else
    // A C++ library without floating-point to_chars (the WebAssembly build's):
    // its C library's printf expands exactly too.
    const int length = std::snprintf(buffer, sizeof buffer, "%.770e", magnitude);
    std::string_view text(buffer, static_cast<size_t>(length));
#endif
    // text is d.ddd...e[+-]XX
    size_t e = text.find('e');
    DecimalDigits out;
    out.digits.push_back(text[0]);
    out.digits.append(text.substr(2, e - 2));
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    out.exponent = exponent + 1;
    return out;
}

}  // namespace

std::string FormatFixed(Value value, int width, int decimals) {
    const double x = value.value;
    const size_t fieldWidth = static_cast<size_t>(width);
    if (!std::isfinite(x)) return std::string(fieldWidth, '*');

    bool negative = x < 0;
    DecimalDigits dec;
    int ni = 0;
    if (x == 0) {
        dec.digits.push_back('0');
        negative = false;  // a zero never shows a sign, whatever its sign bit
    } else {
        dec = ExactDigits(std::fabs(x));
        ni = dec.exponent;
    }
    int nt = decimals + ni;
    std::string& s = dec.digits;

    std::string text;
    if (ni < -decimals) {
        // Too small to reach the last decimal: a zero, never signed.
        if (decimals == 0) text.push_back('0');
        text.push_back('.');
        text.append(static_cast<size_t>(decimals), '0');
    } else {
        const int limit = value.width == Width::k32 ? kDigits32 : kDigits64;
        const int n = nt < limit ? nt : limit;
        if (static_cast<int>(s.size()) > n) {
            if (s[static_cast<size_t>(n)] >= '5') {
                // Round up in the n-th digit, carrying to the left.
                s.resize(static_cast<size_t>(n));
                int i = n - 1;
                while (i >= 0 && s[static_cast<size_t>(i)] == '9') {
                    s[static_cast<size_t>(i)] = '0';
                    --i;
                }
                if (i >= 0) {
                    ++s[static_cast<size_t>(i)];
                } else {
                    s.insert(s.begin(), '1');
                    ++ni;
                    ++nt;
                }
            } else {
                s.resize(static_cast<size_t>(n));
                if (s.find_first_not_of('0') == std::string::npos) negative = false;
            }
        }
        if (negative) text.push_back('-');
        if (ni == 0 && nt == 0) text.push_back('0');
        size_t next = 0;
        auto digit = [&] { return next < s.size() ? s[next++] : '0'; };
        for (int i = 0; i < ni; ++i) text.push_back(digit());
        text.push_back('.');
        int written = 0;
        for (int i = 0; i < -ni && written < decimals; ++i, ++written) text.push_back('0');
        for (; written < decimals; ++written) text.push_back(digit());
    }
    if (text.size() > fieldWidth) return std::string(fieldWidth, '*');
    return std::string(fieldWidth - text.size(), ' ') + text;
}

}  // namespace tavro::report
