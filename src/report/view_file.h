#pragma once
// A view's file (JSON, CSV, SVG) is written whole or not at all, as the
// results file is (ReplacingFile): an earlier file of that name stays as it
// was until the new one is complete. A failure travels as a RunTimeError.

#include <string>
#include <string_view>

namespace tavro::report {

// `what` names the view in the error report ("the JSON results").
void WriteViewFile(const std::string& name, std::string_view text, std::string_view what);

}  // namespace tavro::report
