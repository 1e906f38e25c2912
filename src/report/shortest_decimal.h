#pragma once
// Stored reals written so that they read back to the same bits: the fewest
// significant digits that round-trip, in plain or exponent form, whichever is
// shorter (plain on a tie), '.' as the decimal point whatever the locale.
// A 32-bit value gets the digits of a float, not of the double it widens to:
// 0.1f is "0.1", not "0.10000000149011612".

#include <string>

namespace tavro::report {

std::string ShortestDecimal(float x);
std::string ShortestDecimal(double x);

namespace detail {
// The same text by a loop over printf precisions, each checked by reading the
// digits back: for C++ libraries without floating-point to_chars.
std::string ShortestDecimalByPrintf(float x);
std::string ShortestDecimalByPrintf(double x);
}  // namespace detail

}  // namespace tavro::report
