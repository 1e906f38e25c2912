/*
 * Writes a sweep's report records: the echo of the coil dimensions, the two wire lengths and the
 * coupling rows. Each record is a constant list of texts, fields and breaks, which a writer hands
 * to WriteBoth together with its values. The values stand in the order of the list's fields, so a
 * field added to a list needs its value at the same place in the call.
 */
#include "filament/sweep_records.h"

namespace tavro::filament {
namespace {

using report::Blanks;
using report::Break;
using report::Field;
using report::Item;
using report::Text;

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

// The same lines without the last turn's elevation, which leaves eight fields instead of nine.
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

// Ends without a Break, as the coupling row does, while both geometry echoes close with one.
constexpr Item kWireLengths[] = {
    Text(" Primary coil wire length in feet = "),   Field(10, 2), Break(),
    Text(" Secondary coil wire length in feet = "), Field(10, 2),
};

// The three fields take the position, M and K, in that order.
constexpr Item kCouplingRow[] = {Blanks(1), Field(16, 3), Field(16, 3), Field(16, 4)};
// clang-format on

}  // namespace

void WriteGeometryEcho(report::Outputs& out, const CoilInputs& inputs) {
    using report::V32;
    // The coil type picks the list and the values together, so a change to one needs the same
    // change to the other. Types other than the flat spiral get the echo with the elevation.
    if (inputs.coilType == kFlatSpiral) {
        report::WriteBoth(out, kGeometryEchoFlat,
                          {V32(inputs.primaryInnerDiameter), V32(inputs.primaryOuterDiameter),
                           V32(inputs.primaryTurns), V32(inputs.primaryWireDiameter),
                           V32(inputs.secondaryDiameter), V32(inputs.secondaryHeight),
                           V32(inputs.secondaryTurns), V32(inputs.secondaryWireDiameter)});
        return;
    }
    // primaryHeight goes fourth, between the turns and the wire diameter, to meet the elevation
    // field. The values here all go through V32, so two swapped ones would still compile and print
    // under the wrong labels.
    report::WriteBoth(
        out, kGeometryEchoWithElevation,
        {V32(inputs.primaryInnerDiameter), V32(inputs.primaryOuterDiameter),
         V32(inputs.primaryTurns), V32(inputs.primaryHeight), V32(inputs.primaryWireDiameter),
         V32(inputs.secondaryDiameter), V32(inputs.secondaryHeight), V32(inputs.secondaryTurns),
         V32(inputs.secondaryWireDiameter)});
}

// Nothing is converted here: PrimaryWireLength measures in centimetres, so its result must be
// turned into feet first (3048 cm is 100 feet).
void WriteWireLengths(report::Outputs& out, float primaryFeet, float secondaryFeet) {
    report::WriteBoth(out, kWireLengths, {report::V32(primaryFeet), report::V32(secondaryFeet)});
}

// M goes through V64 because its sum is held in double; the position and K go through V32.
void WriteCouplingRow(report::Outputs& out, const CouplingRow& row) {
    report::WriteBoth(out, kCouplingRow,
                      {report::V32(row.positionInches), report::V64(row.M), report::V32(row.K)});
}

}  // namespace tavro::filament
