#pragma once
// Answers given as texts rather than typed at the console (the page's
// fields, a script's values): each read as the console reads the line and
// checked as the dialogue checks it, so that the same texts give the same
// values, the same refusals and the same run as at the console.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/coil_inputs.h"
#include "driver/questions.h"
#include "report/console.h"

namespace tavro::driver {

// The refusal of an answer given as a blank line, which the console would
// pass over to wait for the next one.
inline constexpr std::string_view kAnswerNeeded = "Enter a value.";

// The refusal of an elevation step of 0 given as a setting; the defaults
// file counts such a line as unreadable.
inline constexpr std::string_view kStepZero =
    "An elevation step of 0 cannot move the secondary: enter a step other than 0.";

// Reads the text's first line as the console reads an answer into `value`
// (kept for an empty item), telling `console` of the read as the dialogue's
// reader does. Returns the refusal, if any: the reader's reason.
std::optional<std::string> ReadTypedAnswer(std::string_view text, float& value,
                                           report::Console& console);
std::optional<std::string> ReadTypedAnswer(std::string_view text, int32_t& value,
                                           report::Console& console);

// The question's words to `console`, then `text` read and taken as the
// dialogue takes its answer (driver/dialogue.h, TakeAnswer) for a run that
// makes every view and so keeps every row (the page, a script). Returns the
// refusal without the record's line control, `inputs` left as it was, or
// nothing when the answer is stored.
std::optional<std::string> TakeTypedAnswer(const AnswerQuestion& question, std::string_view text,
                                           CoilInputs& inputs, float elevationStep,
                                           report::Console& console);

}  // namespace tavro::driver
