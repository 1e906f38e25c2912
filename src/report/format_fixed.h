#pragma once
// Fixed-point rendering of a number in a field of w characters with d
// decimals, the way every number of the report is shown.

#include <string>

#include "report/record.h"

namespace tavro::report {

// Exactly `width` characters. The value is rounded from the exact decimal
// expansion of its stored binary value: halves away from zero, at most 7
// significant digits for a 32-bit value and 16 for a 64-bit one (later
// positions show 0). No zero before the point ("  .500"), "0." for a zero
// with no decimals, no minus sign when every shown digit is zero, and the
// field filled with asterisks when the text is wider than the field. A NaN or
// an infinity has no digits to show and also fills the field with asterisks.
std::string FormatFixed(Value value, int width, int decimals);

}  // namespace tavro::report
