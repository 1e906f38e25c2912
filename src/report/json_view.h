#pragma once
// The whole run as JSON (the format is described by docs/results.schema.json):
// the program's version, the answers as entered, the settings, every figure
// of the first pass, the sweep rows, the operating table, the toroid table
// when it is on, the messages and, when asked for, the target search. Names
// carry their units (lp_uH, elevation_in). Every number is the stored value
// in its shortest round-trip form for its width: a 32-bit value reads back to
// the same float, a 64-bit one to the same double. An undefined value (NaN or
// an infinity) is null.
//
// ResultsJson builds the document as a value, so that a caller can add
// members of its own before WriteJson writes it.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/target_crossing.h"

namespace tavro::report {

using Json = nlohmann::ordered_json;

// A stored value as a JSON number of its own width (null when undefined).
Json JsonNumber(float x);
Json JsonNumber(double x);

struct JsonRun {
    std::string_view version;   // the program's version
    const CoilInputs& entered;  // the answers as entered
    const RunDefaults& defaults;
    const RunResults& results;
    const TargetSearch* target;  // null when no target K was asked for
};

Json ResultsJson(const JsonRun& run);

// Two-space indentation, UTF-8, a line end at the end.
void WriteJson(std::ostream& out, const Json& document);

}  // namespace tavro::report
