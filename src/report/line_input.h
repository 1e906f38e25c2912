#pragma once
// Reading one text line with a bound on its length, so that an input without
// line ends (a device, a damaged file) cannot fill the memory.

#include <cstddef>
#include <istream>
#include <string>

namespace tavro::report {

// Longest line taken from the console or from a settings file, line end not
// counted. Far beyond any answer, name or setting, with room for comments.
constexpr std::size_t kLineLengthLimit = 65536;

enum class LineRead {
    kLine,      // a line ended by LF (the LF, and one CR before it, not kept)
    kLastLine,  // the input ended after some characters, without a LF (a last CR not kept)
    kEnd,       // the input ended before any character
    kTooLong,   // more than the limit before a LF; the characters read are dropped
};

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit = kLineLengthLimit);

}  // namespace tavro::report
