#pragma once
// The dialogue: the primary's shape, the dimensions of both coils and the
// range of elevations, asked at the console one question at a time.

#include "common/coil_inputs.h"
#include "driver/answer_checks.h"
#include "report/console.h"
#include "report/console_input.h"

namespace tavro::driver {

// Greets the user, asks for the shape until it is 1 to 3, then every
// dimension question for that shape and the secondary, and the elevations.
// The `entered...` copies of the primary are taken right after the shape's
// last question, before its wire diameter is asked.
// An answer that would leave a later computation undefined is refused and
// its question asked again; `elevationStep` is the sweep's step, needed to
// count the elevations, and `kept` what the run keeps of each of them.
CoilInputs AskCoilInputs(report::ConsoleReader& reader, report::Console& console,
                         float elevationStep, const KeptRows& kept = {});

}  // namespace tavro::driver
