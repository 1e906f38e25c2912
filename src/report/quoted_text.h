#pragma once
// Text typed by the user, quoted in an error report. Whatever the user typed
// must not reach the terminal raw: control bytes would move the cursor, ring
// the bell or switch the terminal's modes, and a very long answer would flood
// the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::report {

constexpr std::size_t kQuotedCharacterLimit = 40;

// The text in double quotes, at most `limit` characters of it (then "..."
// after the closing quote). Printable ASCII and whole UTF-8 characters outside
// the control ranges are kept; every other byte (control bytes, DEL, C1
// controls, bytes that are not valid UTF-8) shows as \xHH, and a backslash as
// two backslashes.
std::string QuotedText(std::string_view text, std::size_t limit = kQuotedCharacterLimit);

// The longest prefix of at most `limit` bytes that does not cut a UTF-8
// character in two.
std::string_view CutOnCharacterBoundary(std::string_view text, std::size_t limit);

}  // namespace tavro::report
