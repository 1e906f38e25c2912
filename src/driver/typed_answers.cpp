/*
 * Runs a text through the console's own reader and then the dialogue's own check. Both
 * ReadTypedAnswer overloads share ReadLine, and TakeTypedAnswer goes on to TakeAnswer only when
 * the reading succeeded. A returned string is a refusal, while an empty optional means the answer
 * was accepted.
 */
#include "driver/typed_answers.h"

#include <sstream>
#include <type_traits>

#include "driver/dialogue.h"
#include "report/console_input.h"
#include "report/record.h"
#include "report/run_error.h"

namespace tavro::driver {
namespace {

// The number's type picks the reader at compile time: float reads a real, the other type an
// integer.
template <typename Number>
std::optional<std::string> ReadLine(std::string_view text, Number& value,
                                    report::Console& console) {
    // The console reads one line: a line break ends the answer.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // A text such as a line break followed by 5 is refused here: its first line is empty and the 5
    // is never looked at.
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
        return std::string(kAnswerNeeded);
    }
    // The line break cut off above is put back, so that the reader sees a complete line.
    std::istringstream in(std::string(line) + "\n");
    report::ConsoleReader reader(in, console);
    try {
        if constexpr (std::is_same_v<Number, float>) {
            value = reader.ReadConsoleReal(value);
        } else {
            value = reader.ReadConsoleInteger(value);
        }
    } catch (const report::RunTimeError& error) {
        return error.reason();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadTypedAnswer(std::string_view text, float& value,
                                           report::Console& console) {
    return ReadLine(text, value, console);
}

std::optional<std::string> ReadTypedAnswer(std::string_view text, int32_t& value,
                                           report::Console& console) {
    return ReadLine(text, value, console);
}

std::optional<std::string> TakeTypedAnswer(const AnswerQuestion& question, std::string_view text,
                                           CoilInputs& inputs, float elevationStep,
                                           report::Console& console) {
    report::WriteRecords(console, question.words);
    // Starts from the stored answer, so that an empty item keeps it.
    float value = inputs.*question.answer;
    if (std::optional<std::string> refusal = ReadTypedAnswer(text, value, console)) {
        return refusal;
    }
    std::optional<std::string> refusal =
        TakeAnswer(question, value, inputs, elevationStep, KeptRows{true, true, true});
    // Records keep their first character for the console's line control.
    if (refusal && !refusal->empty()) refusal->erase(0, 1);
    return refusal;
}

}  // namespace tavro::driver
