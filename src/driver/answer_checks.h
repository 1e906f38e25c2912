#pragma once
// Answers that would leave a later computation undefined (a division by
// zero, the logarithm or root of a negative number, a count that cannot be
// formed) are refused at the question where the fault becomes known, with one
// record that says what is wrong and what is accepted; the question is then
// asked again. Every other answer, odd as it may be, is taken as typed.

#include <cstdint>
#include <optional>
#include <string>

#include "common/coil_inputs.h"
#include "driver/view_requests.h"

namespace tavro::driver {

enum class Question {
    kSolenoidDiameter,
    kSolenoidHeight,
    kInnerDiameter,
    kOuterDiameter,
    kPrimaryTurns,
    kOuterTurnHeight,
    kPrimaryWire,
    kSecondaryDiameter,
    kSecondaryHeight,
    kSecondaryTurns,
    kSecondaryWire,
    kFirstElevation,
    kLastElevation,
};

// The refusal of a sweep of `passes` elevations whose kept rows need more than
// `memoryBytes`, the computer's memory (0 when the system does not say);
// nothing when they fit.
std::optional<std::string> KeptRowsMemoryRefusal(int32_t passes, const KeptRows& kept,
                                                 int64_t memoryBytes);

// `trial` holds every answer so far with the new one in place (for a solenoid
// the outer diameter equals the diameter). Returns the refusal record's text,
// or nothing when the answer is accepted. `elevationStep` is the step the
// sweep will use, before any negation; `kept`, what the run keeps of its rows
// (a last elevation whose rows would not fit the memory is refused).
std::optional<std::string> CheckAnswer(Question question, const CoilInputs& trial,
                                       float elevationStep, const KeptRows& kept = {});

}  // namespace tavro::driver
