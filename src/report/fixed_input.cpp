#include "report/fixed_input.h"

#include <cmath>
#include <cstdlib>

#include "report/line_input.h"

namespace tavro::report {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field's characters: at most `width` from the start of the line, cut at
// a comma, with every blank removed. A tab is not a blank here: it is other
// content, since the columns it seems to fill are not the ones counted.
std::string FieldText(std::string_view line, int32_t width) {
    std::string_view field = line.substr(0, static_cast<size_t>(width));
    const size_t comma = field.find(',');
    if (comma != std::string_view::npos) field = field.substr(0, comma);
    std::string text;
    for (char c : field) {
        if (c != ' ') text.push_back(c);
    }
    return text;
}

}  // namespace

std::optional<float> ReadFixedReal(std::string_view line) {
    const std::string text = FieldText(line, kFixedRealWidth);
    if (text.empty()) return 0.0f;
    size_t i = 0;
    std::string normal;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') normal.push_back('-');
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            ++digits;
        }
        normal.push_back(text[i]);
    }
    if (digits == 0) return std::nullopt;
    long exponent = point ? 0 : -kImpliedDecimals;
    if (i < text.size()) {
        if (text[i] != 'E' && text[i] != 'D') return std::nullopt;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        const size_t start = i;
        long written = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (written < 100000) written = written * 10 + (text[i] - '0');
        }
        if (i == start || i != text.size()) return std::nullopt;
        exponent += negative ? -written : written;
    }
    normal.push_back('e');
    normal.append(std::to_string(exponent));
    const float value = std::strtof(normal.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadFixedInteger(std::string_view line) {
    const std::string text = FieldText(line, kFixedIntegerWidth);
    if (text.empty()) return 0;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');  // at most 5 characters: no overflow
    }
    return negative ? -value : value;
}

std::optional<std::string> FixedRecordReader::NextRecord() {
    std::string line;
    // The end of the file before a line end, or a line too long to hold.
    if (ReadBoundedLine(in_, line) != LineRead::kLine) return std::nullopt;
    return line;
}

}  // namespace tavro::report
