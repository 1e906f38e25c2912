#pragma once
// The dialogue: the primary's shape, the dimensions of both coils and the
// range of elevations, asked at the console one question at a time, in the
// order and with the words of the question table (driver/questions.h).

#include <optional>
#include <string>

#include "common/coil_inputs.h"
#include "driver/answer_checks.h"
#include "driver/questions.h"
#include "report/console.h"
#include "report/console_input.h"

namespace tavro::driver {

// Greets the user, asks for the shape until it is 1 to 3, then every
// question the table has for that shape. The `entered...` copies of the
// primary are its answers to the shape's questions.
// An answer that would leave a later computation undefined is refused and
// its question asked again; `elevationStep` is the sweep's step, needed to
// count the elevations, and `kept` what the run keeps of each of them.
CoilInputs AskCoilInputs(report::ConsoleReader& reader, report::Console& console,
                         float elevationStep, const KeptRows& kept = {});

// Takes `value` as the answer to `question`, checked with the answers so far
// in `inputs` (a solenoid's outer diameter follows its diameter). Returns the
// refusal record's text, leaving `inputs` as it was, or nothing when the
// answer is stored. `kept`: what the run keeps of its rows.
std::optional<std::string> TakeAnswer(const AnswerQuestion& question, float value,
                                      CoilInputs& inputs, float elevationStep,
                                      const KeptRows& kept);

// The `entered...` copies, taken once the primary's shape questions are
// answered (no later question changes what they copy).
void TakeEnteredCopies(CoilInputs& inputs);

}  // namespace tavro::driver
