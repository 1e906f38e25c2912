#include "driver/dialogue.h"

#include "driver/answer_checks.h"
#include "inductance/primary_shape.h"
#include "report/run_records.h"

namespace tavro::driver {

std::optional<std::string> TakeAnswer(const AnswerQuestion& question, float value,
                                      CoilInputs& inputs, float elevationStep,
                                      const KeptRows& kept) {
    CoilInputs trial = inputs;
    trial.*question.answer = value;
    // A winding without a band has one diameter: the outer is the inner.
    if (!inductance::PrimaryShapeOf(trial.coilType).band) {
        trial.primaryOuterDiameter = trial.primaryInnerDiameter;
    }
    std::optional<std::string> refusal = CheckAnswer(question.check, trial, elevationStep, kept);
    if (!refusal) inputs = trial;
    return refusal;
}

void TakeEnteredCopies(CoilInputs& inputs) {
    inputs.enteredInnerDiameter = inputs.primaryInnerDiameter;
    inputs.enteredOuterDiameter = inputs.primaryOuterDiameter;
    inputs.enteredHeight = inputs.primaryHeight;
}

CoilInputs AskCoilInputs(report::ConsoleReader& reader, report::Console& console,
                         float elevationStep, const KeptRows& kept) {
    CoilInputs in;
    do {
        report::WriteGreeting(console);
        in.coilType = reader.ReadConsoleInteger(in.coilType);
    } while (inductance::FindPrimaryShape(in.coilType) == nullptr);

    // Each question until its answer is accepted: a refused answer gets its
    // one-record message and the question again, and the field keeps its value.
    for (const AnswerQuestion& question : kQuestions) {
        if (!Asks(question, in.coilType)) continue;
        for (;;) {
            report::WriteRecords(console, question.words);
            const float value = reader.ReadConsoleReal(in.*question.answer);
            const std::optional<std::string> refusal =
                TakeAnswer(question, value, in, elevationStep, kept);
            if (!refusal) break;
            const report::Item message[] = {report::Text(*refusal)};
            report::WriteRecords(console, message);
        }
    }
    TakeEnteredCopies(in);
    return in;
}

}  // namespace tavro::driver
