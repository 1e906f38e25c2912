#pragma once
// Free-form answers typed at the console, one per question.
//
// Blank and empty lines before an answer are skipped. The answer is the first
// item of the line; it ends at a blank, a tab, a comma, a slash or the line's
// end, and the rest of the line is dropped. A leading comma, a slash, or a
// repeat item "r*" with no value leaves the field as it was; "r*v" stands for
// v. Anything that is not a number of the kind asked, or the end of the
// input, is fatal (RunTimeError).

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "report/console.h"

namespace tavro::report {

class ConsoleReader {
public:
    ConsoleReader(std::istream& in, Console& console) : in_(in), console_(console) {}

    // An optional sign and decimal digits, within the 32-bit signed range.
    int32_t ReadConsoleInteger(int32_t current);
    // An optional sign, digits with an optional point, and an optional
    // exponent: E or D (either case) with an optionally signed integer, or a
    // sign and an integer right after the digits (1.5+3 is 1500). Rounded once
    // from its decimal text to the nearest 32-bit real.
    float ReadConsoleReal(float current);

    // One whole line, for the results-file name; nothing when the input ends.
    std::optional<std::string> ReadLine();

private:
    // The answer's item, or nothing when the answer keeps the field's value.
    std::optional<std::string> ReadItem();

    std::istream& in_;
    Console& console_;
};

// The item grammars, exposed for the defaults file and for tests.
std::optional<int32_t> ParseIntegerItem(std::string_view item);
std::optional<float> ParseRealItem(std::string_view item);

}  // namespace tavro::report
