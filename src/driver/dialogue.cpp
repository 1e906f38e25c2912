#include "driver/dialogue.h"

#include "driver/answer_checks.h"
#include "driver/run_records.h"

namespace tavro::driver {
namespace {

using report::Break;
using report::Item;
using report::Text;

constexpr Item kSolenoidDiameter[] = {Text(" Specify primary coil diameter in inches")};
constexpr Item kInnerDiameter[] = {Text(" Specify inner primary diameter in inches")};
constexpr Item kSolenoidHeight[] = {Text(" Specify primary coil height in inches")};
constexpr Item kOuterDiameter[] = {Text(" Specify outer primary diameter in inches")};
constexpr Item kPrimaryTurns[] = {Text(" Specify number of primary coil turns of wire")};
constexpr Item kOuterTurnHeight[] = {Text(" Specify outer turn height in inches")};
constexpr Item kPrimaryWire[] = {Text(" Specify primary coil wire diameter in inches")};
constexpr Item kSecondaryDiameter[] = {Text(" Specify diameter of solenoidal secondary coil"),
                                       Text(" in inches")};
constexpr Item kSecondaryHeight[] = {Text(" Specify secondary height in inches")};
constexpr Item kSecondaryTurns[] = {Text(" Specify number of turns of wire in secondary coil")};
constexpr Item kSecondaryWire[] = {Text(" Specify secondary coil wire diameter in inches")};
constexpr Item kFirstElevation[] = {
    Text(" Specify elevation in inches for first iteration "),  Break(),
    Text(" A negative value means the bottom wire of the"),     Break(),
    Text(" secondary is below the bottom wire of the primary"),
};
constexpr Item kLastElevation[] = {
    Text(" Specify elevation in inches for last iteration "),        Break(),
    Text(" A positive value means that the bottom wire of the"),     Break(),
    Text(" secondary is above the bottom wire of the primary coil"),
};

// Asks one question until its answer is accepted: a refused answer gets its
// one-record message and the question again, and the field keeps its value.
class Asker {
public:
    Asker(report::ConsoleReader& reader, report::Console& console, CoilInputs& inputs,
          float elevationStep, const KeptRows& kept)
        : reader_(reader),
          console_(console),
          inputs_(inputs),
          elevationStep_(elevationStep),
          kept_(kept) {}

    void Real(report::RecordLayout question, float CoilInputs::*field, Question check) {
        for (;;) {
            report::WriteRecords(console_, question);
            CoilInputs trial = inputs_;
            trial.*field = reader_.ReadConsoleReal(inputs_.*field);
            if (trial.coilType == kSolenoid)
                trial.primaryOuterDiameter = trial.primaryInnerDiameter;
            const std::optional<std::string> refusal =
                CheckAnswer(check, trial, elevationStep_, kept_);
            if (!refusal) {
                inputs_.*field = trial.*field;
                return;
            }
            const report::Item message[] = {report::Text(*refusal)};
            report::WriteRecords(console_, message);
        }
    }

private:
    report::ConsoleReader& reader_;
    report::Console& console_;
    CoilInputs& inputs_;
    float elevationStep_;
    KeptRows kept_;
};

}  // namespace

CoilInputs AskCoilInputs(report::ConsoleReader& reader, report::Console& console,
                         float elevationStep, const KeptRows& kept) {
    CoilInputs in;
    do {
        WriteGreeting(console);
        in.coilType = reader.ReadConsoleInteger(in.coilType);
    } while (in.coilType < kSolenoid || in.coilType > kFlatSpiral);

    Asker ask(reader, console, in, elevationStep, kept);
    if (in.coilType == kSolenoid) {
        ask.Real(kSolenoidDiameter, &CoilInputs::primaryInnerDiameter, Question::kSolenoidDiameter);
        in.primaryHeight = 0;
        ask.Real(kSolenoidHeight, &CoilInputs::primaryHeight, Question::kSolenoidHeight);
        in.primaryOuterDiameter = in.primaryInnerDiameter;
    } else {
        ask.Real(kInnerDiameter, &CoilInputs::primaryInnerDiameter, Question::kInnerDiameter);
        in.primaryHeight = 0;
        ask.Real(kOuterDiameter, &CoilInputs::primaryOuterDiameter, Question::kOuterDiameter);
    }
    ask.Real(kPrimaryTurns, &CoilInputs::primaryTurns, Question::kPrimaryTurns);
    if (in.coilType == kInvertedCone) {
        ask.Real(kOuterTurnHeight, &CoilInputs::primaryHeight, Question::kOuterTurnHeight);
    }

    in.enteredInnerDiameter = in.primaryInnerDiameter;
    in.enteredOuterDiameter = in.primaryOuterDiameter;
    in.enteredHeight = in.primaryHeight;

    ask.Real(kPrimaryWire, &CoilInputs::primaryWireDiameter, Question::kPrimaryWire);
    ask.Real(kSecondaryDiameter, &CoilInputs::secondaryDiameter, Question::kSecondaryDiameter);
    ask.Real(kSecondaryHeight, &CoilInputs::secondaryHeight, Question::kSecondaryHeight);
    ask.Real(kSecondaryTurns, &CoilInputs::secondaryTurns, Question::kSecondaryTurns);
    ask.Real(kSecondaryWire, &CoilInputs::secondaryWireDiameter, Question::kSecondaryWire);
    ask.Real(kFirstElevation, &CoilInputs::firstElevation, Question::kFirstElevation);
    ask.Real(kLastElevation, &CoilInputs::lastElevation, Question::kLastElevation);
    return in;
}

}  // namespace tavro::driver
