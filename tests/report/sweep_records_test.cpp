/*
 * Pins the text records of a sweep: the echo of the coil geometry, the wire lengths and the rows
 * of the coupling table. The tests fill a CoilInputs or a row, write it to a CollectedOutputs and
 * compare the collected records through ExpectOnBoth. Padding counts, because the numbers have to
 * line up in fixed columns.
 */
#include "report/sweep_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/collected_outputs.h"

namespace tavro::report {
namespace {

using Written = testing::CollectedOutputs;
using testing::ExpectOnBoth;

// The empty braces zero the fields not set here, so primaryHeight stays 0 for the flat spiral.
CoilInputs SpiralInputs() {
    CoilInputs in{};
    in.coilType = kFlatSpiral;
    in.primaryInnerDiameter = 6;
    in.primaryOuterDiameter = 20;
    in.primaryTurns = 8;
    in.primaryWireDiameter = 0.25f;
    in.secondaryDiameter = 4.5f;
    in.secondaryHeight = 20;
    in.secondaryTurns = 200;
    in.secondaryWireDiameter = 0.0179f;
    return in;
}

TEST(GeometryEcho, FlatSpiralHasNoLastTurnElevation) {
    Written w;
    WriteGeometryEcho(w.out, SpiralInputs());
    // After the equals sign a number fills eleven characters, except the secondary diameter and
    // turn count, which fill ten. Values below 1 lose their leading zero, so 0.25 appears as
    // .2500.
    const std::vector<std::string> expected = {
        " Primary coil inside diameter (inches)=      6.000",
        " Primary coil outside diameter (inches)=     20.000",
        " Number of primary coil turns =      8.000",
        " Wire diameter (inches)=      .2500",
        "",
        " Solenoidal Secondary Coil Geometry",
        " Secondary coil diameter (inches)=     4.500",
        " Secondary coil height (inches)=     20.000",
        " Number of secondary coil turns =   200.000",
        " Secondary coil wire diameter (inches)=      .0179",
        "",
    };
    ExpectOnBoth(w, expected);
}

// Both shapes must give the same records. Unlike the flat spiral they have the last turn
// elevation, taken from primaryHeight, between the turns and the wire diameter.
TEST(GeometryEcho, SolenoidAndConeShowTheirHeight) {
    for (const int32_t type : {kSolenoid, kInvertedCone}) {
        SCOPED_TRACE(type);
        CoilInputs in{};
        in.coilType = type;
        in.primaryInnerDiameter = 6;
        in.primaryOuterDiameter = 30;
        in.primaryHeight = 6;
        in.primaryTurns = 12;
        in.primaryWireDiameter = 0.25f;
        in.secondaryDiameter = 6.5f;
        in.secondaryHeight = 26;
        in.secondaryTurns = 1100;
        in.secondaryWireDiameter = 0.0126f;
        // A new collector for each shape keeps the records of the previous pass out of the
        // comparison.
        Written w;
        WriteGeometryEcho(w.out, in);
        const std::vector<std::string> expected = {
            " Primary coil inside diameter (inches)=      6.000",
            " Primary coil outside diameter (inches)=     30.000",
            " Number of primary coil turns =     12.000",
            " Last turn elevation in inches =      6.000",
            " Wire diameter (inches)=      .2500",
            "",
            " Solenoidal Secondary Coil Geometry",
            " Secondary coil diameter (inches)=     6.500",
            " Secondary coil height (inches)=     26.000",
            " Number of secondary coil turns =  1100.000",
            " Secondary coil wire diameter (inches)=      .0126",
            "",
        };
        ExpectOnBoth(w, expected);
    }
}

// The inputs carry more digits than are printed, so rounding to two decimals is tested too:
// 27.1794395 gives 27.18 and 235.62532 gives 235.63.
TEST(WireLengths, BothInFeet) {
    Written w;
    WriteWireLengths(w.out, 27.1794395f, 235.62532f);
    const std::vector<std::string> expected = {
        " Primary coil wire length in feet =      27.18",
        " Secondary coil wire length in feet =     235.63",
    };
    ExpectOnBoth(w, expected);
}

TEST(CouplingRow, PositionMAndKInTheirColumns) {
    struct Row {
        const char* name;
        float position;
        double M;
        float K;
        const char* text;
    };
    // Position, M and K end in columns 17, 33 and 49 whatever their sign or size. For instance
    // -2.000 takes six characters after eleven spaces, and .000 takes four after thirteen.
    const Row rows[] = {
        {"values below 1 have no leading zero", 0, 12.5, 0.05f,
         "             .000          12.500           .0500"},
        {"negative position", -2, 381.887, 0.2223f,
         "           -2.000         381.887           .2223"},
        {"M keeps 64-bit digits", 1, 1234567.125, 0.5f,
         "            1.000     1234567.125           .5000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Written w;
        WriteCouplingRow(w.out, CouplingRow{row.position, row.M, row.K});
        ExpectOnBoth(w, {row.text});
        // K ends the row, so a length of 49 confirms that nothing trails it.
        EXPECT_EQ(w.file.records[0].size(), 49u);
    }
}

}  // namespace
}  // namespace tavro::report
