#pragma once
// The pieces of the console blocks after the report (the tuning, the
// resonator in place): numbers in fixed fields, labels of one width, a tap's
// value or "none".

#include <string>

#include "common/tuning_results.h"
#include "report/format_fixed.h"

namespace tavro::report {

inline std::string F32(float x, int width, int decimals) {
    return FormatFixed(V32(x), width, decimals);
}
inline std::string F64(double x, int width, int decimals) {
    return FormatFixed(V64(x), width, decimals);
}

// A number in running text, without its leading blanks.
inline std::string Trimmed(std::string text) { return text.erase(0, text.find_first_not_of(' ')); }

// A field's number with the zero before its point (0.668, -0.5).
inline std::string WithLeadingZero(const std::string& text) {
    const size_t point = text.find('.');
    if (point != 0 && !(point == 1 && text[0] == '-')) return text;
    return text.substr(0, point) + "0" + text.substr(point);
}

// A number in a sentence: trimmed, with its leading zero; a 64-bit one by
// its own name, so that no float widens into it unnoticed.
inline std::string InSentence(float x, int decimals) {
    return WithLeadingZero(Trimmed(F32(x, 12, decimals)));
}
inline std::string InSentence64(double x, int decimals) {
    return WithLeadingZero(Trimmed(F64(x, 12, decimals)));
}

constexpr size_t kBlockLabel = 34;  // the labels' width, values after it

inline std::string Label(std::string text) {
    if (text.size() < kBlockLabel) text.append(kBlockLabel - text.size(), ' ');
    return text;
}

// One tap's value in a column of 12, or "none" when its model finds no tap.
inline std::string TapValue(const PrimaryTap& tap, double value, int decimals) {
    return tap.search.turns ? F64(value, 12, decimals) : std::string(8, ' ') + "none";
}

}  // namespace tavro::report
