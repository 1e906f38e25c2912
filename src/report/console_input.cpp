/*
 * Turns lines typed at the console into numbers. A read takes one item from the first line that is
 * not blank, strips a repeat count and hands the rest to a parser, which accepts the whole item or
 * nothing. An empty optional has two meanings: from ReadItem it says to keep the current value,
 * from a parser that the text is no number of its kind, which the reading method turns into a
 * RunTimeError. The parsers use neither the stream nor the console.
 */
#include "report/console_input.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "report/line_input.h"
#include "report/quoted_text.h"
#include "report/run_error.h"

namespace tavro::report {
namespace {

constexpr std::string_view kReadOperation = "reading from the console (standard input)";
// The reasons for an answer that is not a number, in the user's words: what
// to type instead, whatever the question (a length, turns or the shape).
constexpr std::string_view kNotReal =
    "not a number: type a plain number such as 0.25 or 8, at most 3.4E38 in size: ";
constexpr std::string_view kNotWhole =
    "not a whole number: type one such as 1, from -2147483648 to 2147483647: ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsItem(char c) { return IsBlank(c) || c == ',' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// A repeat count: digits only, and not all of them zero. Its value is never
// used, so any length of digits stands.
bool IsRepeatCount(std::string_view count) {
    if (count.empty() || SkipDigits(count, 0) != count.size()) return false;
    return count.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

// The sign and digits must fill the item, so "12a", "1.0" and a lone "-" give nothing.
std::optional<int32_t> ParseIntegerItem(std::string_view item) {
    size_t i = 0;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';
    const size_t digitsStart = i;
    i = SkipDigits(item, i);
    if (i == digitsStart || i != item.size()) return std::nullopt;
    int64_t magnitude = 0;
    for (size_t k = digitsStart; k < i; ++k) {
        magnitude = magnitude * 10 + (item[k] - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing, however many digits
        // follow. The bound is one above the largest 32-bit value because -2147483648 is valid.
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // Stops the one value the loop lets through too many, 2147483648 without a minus sign.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Checks the syntax itself, so forms that strtof would accept, such as "inf", "nan" or "0x10", are
// refused before the call.
std::optional<float> ParseRealItem(std::string_view item) {
    // Rebuild the number in the C form "[-]digits.digitsE[-]digits" and let the
    // library round it once to the nearest float.
    std::string normal;
    size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
        if (item[i] == '-') normal.push_back('-');
        ++i;
    }
    const size_t intStart = i;
    i = SkipDigits(item, i);
    size_t mantissaDigits = i - intStart;
    normal.append(item.substr(intStart, i - intStart));
    if (i < item.size() && item[i] == '.') {
        normal.push_back('.');
        const size_t fracStart = ++i;
        i = SkipDigits(item, i);
        mantissaDigits += i - fracStart;
        normal.append(item.substr(fracStart, i - fracStart));
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "E3" do not.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < item.size()) {
        const char c = item[i];
        // A letter is consumed here, while a bare sign is left for the copy below: "1.5D+3" and
        // "1.5+3" both become "1.5e+3".
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            ++i;
        } else if (c != '+' && c != '-') {
            return std::nullopt;
        }
        normal.push_back('e');
        if (i < item.size() && (item[i] == '+' || item[i] == '-')) normal.push_back(item[i++]);
        const size_t expStart = i;
        i = SkipDigits(item, i);
        if (i == expStart) return std::nullopt;
        normal.append(item.substr(expStart, i - expStart));
    }
    if (i != item.size()) return std::nullopt;
    const float value = std::strtof(normal.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;  // beyond the 32-bit range
    return value;
}

// Leaves the end of the input to the caller; ReadItem makes it fatal. A line over the limit
// throws, so a shortened text is not taken for an answer.
std::optional<std::string> ConsoleReader::ReadLine() {
    std::string line;
    switch (ReadBoundedLine(in_, line)) {
        case LineRead::kEnd:
            return std::nullopt;
        case LineRead::kTooLong:
            throw RunTimeError(std::string(kReadOperation), "a line of the input is longer than " +
                                                                std::to_string(kLineLengthLimit) +
                                                                " characters");
        case LineRead::kLine:
        case LineRead::kLastLine:
            break;
    }
    return line;
}

std::optional<std::string> ConsoleReader::ReadItem() {
    // Done once, outside the loop, so that skipped blank lines do not call for another line end.
    console_.EndLineBeforeAnswer();
    for (;;) {
        std::optional<std::string> line = ReadLine();
        if (!line) {
            throw RunTimeError(std::string(kReadOperation),
                               "the input ended while an answer was awaited");
        }
        std::string_view s = *line;
        size_t start = 0;
        while (start < s.size() && IsBlank(s[start])) ++start;
        if (start == s.size()) continue;  // blank or empty line: keep waiting
        // A separator before any item keeps the current value: in " ,5" the 5 is dropped.
        if (s[start] == ',' || s[start] == '/') return std::nullopt;
        size_t end = start;
        while (end < s.size() && !EndsItem(s[end])) ++end;
        std::string_view item = s.substr(start, end - start);
        // The first star splits the item: "3*8" gives "8" and "3*" keeps the current value.
        // "2*3*4" leaves "3*4", which both parsers refuse.
        const size_t star = item.find('*');
        if (star != std::string_view::npos) {
            if (!IsRepeatCount(item.substr(0, star))) {
                throw RunTimeError(std::string(kReadOperation),
                                   "bad repeat count in " + QuotedText(item));
            }
            item = item.substr(star + 1);
            if (item.empty()) return std::nullopt;
        }
        // The view points into this pass's line, so the item must be copied out before that line
        // is destroyed.
        return std::string(item);
    }
}

int32_t ConsoleReader::ReadConsoleInteger(int32_t current) {
    std::optional<std::string> item = ReadItem();
    if (!item) return current;
    std::optional<int32_t> value = ParseIntegerItem(*item);
    // The message quotes the item as ReadItem returned it, without a repeat count: "3*x" is
    // reported as "x".
    if (!value) {
        throw RunTimeError(std::string(kReadOperation), std::string(kNotWhole) + QuotedText(*item));
    }
    return *value;
}

float ConsoleReader::ReadConsoleReal(float current) {
    std::optional<std::string> item = ReadItem();
    if (!item) return current;
    std::optional<float> value = ParseRealItem(*item);
    if (!value) {
        throw RunTimeError(std::string(kReadOperation), std::string(kNotReal) + QuotedText(*item));
    }
    return *value;
}

}  // namespace tavro::report
