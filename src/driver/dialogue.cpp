#include "driver/dialogue.h"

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
constexpr Item kSecondaryDiameter[] = {
    Text(" Specify diameter of solenoidal secondary coil"), Text(" in inches")};
constexpr Item kSecondaryHeight[] = {Text(" Specify secondary height in inches")};
constexpr Item kSecondaryTurns[] = {Text(" Specify number of turns of wire in secondary coil")};
constexpr Item kSecondaryWire[] = {Text(" Specify secondary coil wire diameter in inches")};
constexpr Item kFirstElevation[] = {
    Text(" Specify elevation in inches for first iteration "), Break(),
    Text(" A negative value means the bottom wire of the"), Break(),
    Text(" secondary is below the bottom wire of the primary"),
};
constexpr Item kLastElevation[] = {
    Text(" Specify elevation in inches for last iteration "), Break(),
    Text(" A positive value means that the bottom wire of the"), Break(),
    Text(" secondary is above the bottom wire of the primary coil"),
};

class Asker {
public:
    Asker(report::ConsoleReader& reader, report::Console& console)
        : reader_(reader), console_(console) {}

    void Real(report::RecordLayout question, float& field) {
        report::WriteRecords(console_, question);
        field = reader_.ReadConsoleReal(field);
    }

private:
    report::ConsoleReader& reader_;
    report::Console& console_;
};

}  // namespace

CoilInputs AskCoilInputs(report::ConsoleReader& reader, report::Console& console) {
    CoilInputs in;
    do {
        WriteGreeting(console);
        in.coilType = reader.ReadConsoleInteger(in.coilType);
    } while (in.coilType < kSolenoid || in.coilType > kFlatSpiral);

    Asker ask(reader, console);
    if (in.coilType == kSolenoid) {
        ask.Real(kSolenoidDiameter, in.primaryInnerDiameter);
        in.primaryHeight = 0;
        ask.Real(kSolenoidHeight, in.primaryHeight);
        in.primaryOuterDiameter = in.primaryInnerDiameter;
    } else {
        ask.Real(kInnerDiameter, in.primaryInnerDiameter);
        in.primaryHeight = 0;
        ask.Real(kOuterDiameter, in.primaryOuterDiameter);
    }
    ask.Real(kPrimaryTurns, in.primaryTurns);
    if (in.coilType == kInvertedCone) ask.Real(kOuterTurnHeight, in.primaryHeight);

    in.enteredInnerDiameter = in.primaryInnerDiameter;
    in.enteredOuterDiameter = in.primaryOuterDiameter;
    in.enteredHeight = in.primaryHeight;

    ask.Real(kPrimaryWire, in.primaryWireDiameter);
    ask.Real(kSecondaryDiameter, in.secondaryDiameter);
    ask.Real(kSecondaryHeight, in.secondaryHeight);
    ask.Real(kSecondaryTurns, in.secondaryTurns);
    ask.Real(kSecondaryWire, in.secondaryWireDiameter);
    ask.Real(kFirstElevation, in.firstElevation);
    ask.Real(kLastElevation, in.lastElevation);
    return in;
}

}  // namespace tavro::driver
