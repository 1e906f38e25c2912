/*
 * Writes the records of the first pass from constant templates. A template is a list of items in
 * which Text and Blanks are fixed, each Field takes the next value from the caller's list, and
 * Break ends a record. The small writers pair one template with its values through WriteBoth, so
 * both outputs get the same text, while the messages about illegal values go to the console alone.
 * WriteFirstPass calls them in report order and ends with the heading of the coupling table, so
 * the coupling rows have to come right after it.
 */
#include "report/first_pass_records.h"

#include "inductance/primary_shape.h"

namespace tavro::report {
namespace {

// clang-format off
// Records 8 and 10 have no blank between "=" and the field; the others have one.
constexpr Item kGeometryEchoWithElevation[] = {
    Text(" Primary coil inside diameter (inches)= "),  Field(10, 3), Break(),
    Text(" Primary coil outside diameter (inches)= "), Field(10, 3), Break(),
    Text(" Number of primary coil turns = "),          Field(10, 3), Break(),
    Text(" Last turn elevation in inches = "),         Field(10, 3), Break(),
    Text(" Wire diameter (inches)= "),                 Field(10, 4), Break(),
    Break(),
    Text(" Solenoidal Secondary Coil Geometry"),       Break(),
    Text(" Secondary coil diameter (inches)="),        Field(10, 3), Break(),
    Text(" Secondary coil height (inches)= "),         Field(10, 3), Break(),
    Text(" Number of secondary coil turns ="),         Field(10, 3), Break(),
    Text(" Secondary coil wire diameter (inches)= "),  Field(10, 4), Break(),
};

// The same echo for a primary that does not climb: the elevation record is dropped, which leaves
// eight fields instead of nine. Any other change of wording or width has to be made in both
// templates.
constexpr Item kGeometryEchoFlat[] = {
    Text(" Primary coil inside diameter (inches)= "),  Field(10, 3), Break(),
    Text(" Primary coil outside diameter (inches)= "), Field(10, 3), Break(),
    Text(" Number of primary coil turns = "),          Field(10, 3), Break(),
    Text(" Wire diameter (inches)= "),                 Field(10, 4), Break(),
    Break(),
    Text(" Solenoidal Secondary Coil Geometry"),       Break(),
    Text(" Secondary coil diameter (inches)="),        Field(10, 3), Break(),
    Text(" Secondary coil height (inches)= "),         Field(10, 3), Break(),
    Text(" Number of secondary coil turns ="),         Field(10, 3), Break(),
    Text(" Secondary coil wire diameter (inches)= "),  Field(10, 4), Break(),
};

// The last record has no Break, as the end of the template closes it.
constexpr Item kWireLengths[] = {
    Text(" Primary coil wire length in feet = "),   Field(10, 2), Break(),
    Text(" Secondary coil wire length in feet = "), Field(10, 2),
};

// The titles of these columns are the last record of kSelfCapacitance, so a change of width here
// calls for a change there.
constexpr Item kCouplingRow[] = {Blanks(1), Field(16, 3), Field(16, 3), Field(16, 4)};
// clang-format on

constexpr Item kLpRecords[] = {
    Text(" Calculational Results"),
    Break(),
    Text(" Primary coil inductance in microhenries:  Lp ="),
    Field(16, 2),
};

// One record without a Break, on which IllegalValueRecord relies.
constexpr Item kIllegalValue[] = {Text(" Illegal value for x:"), Field(16, 8)};

constexpr Item kLsRecord[] = {
    Text(" Secondary coil inductance in microhenries:  Ls ="),
    Field(16, 2),
};

// No Break stands between the two texts, so they join into one record: " Figure of Merit (square
// root of Ls/Lp) =" and the number.
constexpr Item kFigureOfMerit[] = {
    Text(" Figure of Merit (square"),
    Text(" root of Ls/Lp) ="),
    Field(10, 2),
};

constexpr Item kDcResistance[] = {
    Text(" DC secondary resistance in ohms:"),
    Field(10, 2),
};

// Holds a single Field, the capacitance. The rest is fixed text that introduces the mutual
// inductance table, down to its column titles. Two Breaks in a row leave an empty record between
// the paragraphs.
constexpr Item kSelfCapacitance[] = {
    Text(" Secondary coil distributed capacitance in"),
    Text(" picofarads:"),
    Field(10, 2),
    Break(),
    Text(" (Medhurst formula, assumes one end of secondary is grounded)"),
    Break(),
    Break(),
    Text(" Mutual Inductance Results"),
    Break(),
    Text(" Position is the secondary coil bottom wire"),
    Text(" position in inches"),
    Break(),
    Text(" above the bottom wire of the primary coil."),
    Break(),
    Text(" A negative value means the bottom wire of the"),
    Break(),
    Text(" secondary is below the bottom wire of the primary."),
    Break(),
    Text(" A positive value means that the bottom wire of the"),
    Break(),
    Text(" secondary is above the bottom wire of the primary coil."),
    Break(),
    Text(" M = Mutual Inductance in microhenries"),
    Break(),
    Text(" K = Coefficient of Coupling: K =  M /"),
    Text(" square root ( Lp x Ls )"),
    Break(),
    Break(),
    Blanks(8),
    Text("   Position           M                K"),
};

// Writes the messages that come from one calculation, in the order they were recorded, and nothing
// if there are none. The caller runs it once for each source, which lets each message appear
// beside the figure it concerns.
void WriteMessages(RecordSink& console, std::span<const RunMessage> messages,
                   RunMessage::Source source) {
    for (const RunMessage& message : messages) {
        if (message.source == source) console.PutRecord(IllegalValueRecord(message.x));
    }
}

}  // namespace

// Chooses the template by whether the primary's shape climbs. The values are matched to the fields
// by position alone, and all are floats, so a swapped pair would compile and print under the wrong
// labels. primaryHeight is the fourth value, "Last turn elevation", and is passed only for a
// climbing shape.
void WriteGeometryEcho(Outputs& out, const CoilInputs& inputs) {
    if (!inductance::PrimaryShapeOf(inputs.coilType).climbs) {
        WriteBoth(out, kGeometryEchoFlat,
                  {V32(inputs.primaryInnerDiameter), V32(inputs.primaryOuterDiameter),
                   V32(inputs.primaryTurns), V32(inputs.primaryWireDiameter),
                   V32(inputs.secondaryDiameter), V32(inputs.secondaryHeight),
                   V32(inputs.secondaryTurns), V32(inputs.secondaryWireDiameter)});
        return;
    }
    WriteBoth(out, kGeometryEchoWithElevation,
              {V32(inputs.primaryInnerDiameter), V32(inputs.primaryOuterDiameter),
               V32(inputs.primaryTurns), V32(inputs.primaryHeight), V32(inputs.primaryWireDiameter),
               V32(inputs.secondaryDiameter), V32(inputs.secondaryHeight),
               V32(inputs.secondaryTurns), V32(inputs.secondaryWireDiameter)});
}

void WriteWireLengths(Outputs& out, float primaryFeet, float secondaryFeet) {
    WriteBoth(out, kWireLengths, {V32(primaryFeet), V32(secondaryFeet)});
}

// M is handed over as a double, the position and K as floats; the wrappers have to match the types
// in CouplingRow.
void WriteCouplingRow(Outputs& out, const CouplingRow& row) {
    WriteBoth(out, kCouplingRow, {V32(row.positionInches), V64(row.M), V32(row.K)});
}

void WriteLpRecords(Outputs& out, float Lp) { WriteBoth(out, kLpRecords, {V32(Lp)}); }

void WriteLsRecord(Outputs& out, float Ls) { WriteBoth(out, kLsRecord, {V32(Ls)}); }

// Renders the template into a collector to get the line as a string instead of sending it to an
// output. front() is valid because the template yields exactly one record.
std::string IllegalValueRecord(float x) {
    RecordCollector record;
    WriteRecords(record, kIllegalValue, {V32(x)});
    return record.records.front();
}

void WriteFigureOfMerit(Outputs& out, float figureOfMerit) {
    WriteBoth(out, kFigureOfMerit, {V32(figureOfMerit)});
}

void WriteDcResistance(Outputs& out, float ohms) { WriteBoth(out, kDcResistance, {V32(ohms)}); }

void WriteSelfCapacitance(Outputs& out, float pf) { WriteBoth(out, kSelfCapacitance, {V32(pf)}); }

// The order of the calls is the order of the report. Messages raised while computing an inductance
// come just before that inductance, on the console only. WriteSelfCapacitance has to stay last,
// because its text ends with the titles of the table that WriteCouplingRow fills; a record written
// after it would split the titles from the rows.
void WriteFirstPass(Outputs& out, const FirstPassResults& figures,
                    std::span<const RunMessage> messages) {
    WriteGeometryEcho(out, figures.dimensions);
    WriteMessages(out.console, messages, RunMessage::Source::kPrimaryInductance);
    WriteLpRecords(out, figures.Lp);
    WriteMessages(out.console, messages, RunMessage::Source::kSecondaryInductance);
    WriteLsRecord(out, figures.Ls);
    WriteFigureOfMerit(out, figures.secondary.figureOfMerit);
    WriteWireLengths(out, figures.primaryWireFeet, figures.secondaryWireFeet);
    WriteDcResistance(out, figures.secondary.dcResistanceOhms);
    WriteSelfCapacitance(out, figures.secondary.selfCapacitancePf);
}

}  // namespace tavro::report
