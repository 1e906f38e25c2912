/*
 * Lays out the sweep's report blocks as constant tables of text, fields and breaks, and pairs each
 * table with its values through WriteBoth, which sends the block to both outputs. Values are
 * matched to fields by position alone, so a table and the value list in its writer have to be
 * changed together. The tables hold no state, and each call writes one complete block.
 */
#include "report/sweep_records.h"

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

// The same block without the last-turn elevation, which leaves eight fields instead of nine. The
// records after the turns move up by one, so the two without a blank after "=" are the seventh and
// ninth here.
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

// There is no break after the last field, so the block is two records; the geometry tables do end
// in a break, which accounts for their empty last record.
constexpr Item kWireLengths[] = {
    Text(" Primary coil wire length in feet = "),   Field(10, 2), Break(),
    Text(" Secondary coil wire length in feet = "), Field(10, 2),
};

// One leading blank and three fields of 16 make a row of 49 columns.
constexpr Item kCouplingRow[] = {Blanks(1), Field(16, 3), Field(16, 3), Field(16, 4)};
// clang-format on

}  // namespace

void WriteGeometryEcho(Outputs& out, const CoilInputs& inputs) {
    // The choice of table also decides the value list: primaryHeight belongs to the elevation
    // field, so passing it with the flat table would shift every later value by one field.
    if (inputs.coilType == kFlatSpiral) {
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

// The order is position, M, K, as in the table's columns. M is handed over as a 64-bit value and
// the other two as 32-bit ones.
void WriteCouplingRow(Outputs& out, const CouplingRow& row) {
    WriteBoth(out, kCouplingRow, {V32(row.positionInches), V64(row.M), V32(row.K)});
}

}  // namespace tavro::report
