#pragma once
// A view's file (JSON, CSV, SVG) is written whole or not at all: the text goes
// to a scratch file beside it, which replaces the named file only once every
// byte is on disk. A failure leaves any earlier file of that name as it was
// and travels as a RunTimeError.

#include <string>
#include <string_view>

namespace tavro::report {

// `what` names the view in the error report ("the JSON results").
void WriteViewFile(const std::string& path, std::string_view text, std::string_view what);

}  // namespace tavro::report
