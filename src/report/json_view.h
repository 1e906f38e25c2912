#pragma once
// The whole run as JSON (the format is described by docs/results.schema.json):
// the program's version, the answers as entered, the settings, every figure
// of the first pass, the sweep rows, the operating table, the toroid table
// when it is on, the messages and, when asked for, the target search, the
// second opinion, the tuning and the resonator in place. Names
// carry their units (lp_uH, elevation_in). Every number is the stored value
// in its shortest round-trip form for its width: a 32-bit value reads back to
// the same float, a 64-bit one to the same double. An undefined value (NaN or
// an infinity) is null.
//
// The whole document is built in json_view.cpp alone from the values of
// report/json_value.h, which say how a number keeps its width (read its top
// before adding a member): a new member is a field here and a line there.

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "common/firing_results.h"
#include "common/in_situ_results.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "common/target_search.h"
#include "common/tuning_results.h"
#include "common/winding_fit.h"

namespace tavro::report {

struct JsonRun {
    std::string_view version;   // the program's version
    const CoilInputs& entered;  // the answers as entered
    const RunDefaults& defaults;
    const RunResults& results;
    const TargetSearch* target;  // null when no target K was asked for
    // Null when no second opinion was asked for; when asked, the document
    // gets `second_opinion` (null when the sweep made no pass).
    const std::optional<SecondOpinion>* secondOpinion = nullptr;
    // Likewise for `tuning` (and `warnings`, its warnings): null when no
    // tuning option was given.
    const std::optional<TuningResults>* tuning = nullptr;
    // Likewise for `in_situ`: null when --in-situ was not given.
    const std::optional<InSituResults>* inSitu = nullptr;
    // Likewise for `answer` (and the tuning's coupling at the tap): null
    // without a tank capacitor.
    const std::optional<TapAnswer>* answer = nullptr;
    // The windings whose turns do not fit, as notes among `warnings`.
    std::span<const WindingMisfit> misfits = {};
    // Likewise for `firing`: null when no firing option was given.
    const std::optional<FiringResults>* firing = nullptr;
};

// Two-space indentation, UTF-8, a line end at the end.
void WriteResultsJson(std::ostream& out, const JsonRun& run);

// The answers as entered alone, as the document's `inputs`: a design file.
void WriteInputsJson(std::ostream& out, const CoilInputs& entered);

}  // namespace tavro::report
