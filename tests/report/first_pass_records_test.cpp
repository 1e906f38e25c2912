/*
 * Checks, character by character, the text of the geometry echo, wire lengths, inductances,
 * secondary figures and the rows and header of the M/K table. Each test takes a fresh
 * CollectedOutputs, lets a writer send its records through `out`, and hands one expected list to
 * ExpectOnBoth. The figures are chosen to show field widths, rounding and the missing zero before
 * the point, so a single blank more or less in a record fails the test.
 */
#include "report/first_pass_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/collected_outputs.h"

namespace tavro::report {
namespace {

using Both = testing::CollectedOutputs;
using testing::ExpectOnBoth;
using testing::Records;

// Sets no primaryHeight, as the flat spiral's echo has no line for it. Both wire diameters lie
// below 1 and so show as .2500 and .0179, with no zero before the point.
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
    Both w;
    WriteGeometryEcho(w.out, SpiralInputs());
    // The blanks after the equals sign are part of the layout. The secondary's diameter and turns
    // take ten characters there, the other numbers eleven: 4.500 gets five blanks, 6.000 gets six.
    // An empty record parts the two coils and another closes the echo.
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

TEST(GeometryEcho, SolenoidAndConeShowTheirHeight) {
    // Both types must give the same twelve records, one more than the flat spiral: the elevation,
    // between the primary's turns and its wire diameter.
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
        // Made anew for each type, so that the records compared come from this pass alone.
        Both w;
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

TEST(WireLengths, BothInFeet) {
    Both w;
    // The arguments carry more digits than the records show: 27.1794395 rounds to 27.18 and
    // 235.62532 to 235.63.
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
        // Held as a 64-bit real like the row's M. 1234567.125 has ten significant digits; cut to
        // the seven that the report shows of a 32-bit real, it would end in .000.
        double M;
        float K;
        const char* text;
    };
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
        Both w;
        WriteCouplingRow(w.out, CouplingRow{row.position, row.M, row.K});
        ExpectOnBoth(w, {row.text});
        // One leading blank and three fields of 16 characters: 1 + 3 x 16 = 49. A number that
        // overflowed its field or a trailing blank would change the length.
        EXPECT_EQ(w.file.records[0].size(), 49u);
    }
}

TEST(InductanceRecords, LpRecordsFollowTheResultsTitle) {
    Both both;
    // One call writes the title and the Lp record, in that order.
    WriteLpRecords(both.out, 21.74f);
    const Records expected = {
        " Calculational Results",
        " Primary coil inductance in microhenries:  Lp =           21.74",
    };
    ExpectOnBoth(both, expected);
}

TEST(InductanceRecords, LsRecord) {
    // 44443.57 fills the seven significant digits of a 32-bit real, and the field is 16 characters
    // wide, as for Lp.
    Both both;
    WriteLsRecord(both.out, 44443.57f);
    const Records expected = {
        " Secondary coil inductance in microhenries:  Ls =        44443.57",
    };
    ExpectOnBoth(both, expected);
}

TEST(SecondaryRecords, FigureOfMeritAndDcResistance) {
    Both both;
    // Two writers share one collector, so the expected list also fixes that their records follow
    // in the order of the calls.
    WriteFigureOfMerit(both.out, 25.87f);
    WriteDcResistance(both.out, 123.77f);
    const Records expected = {
        " Figure of Merit (square root of Ls/Lp) =     25.87",
        " DC secondary resistance in ohms:    123.77",
    };
    ExpectOnBoth(both, expected);
}

// The self-capacitance record opens the explanation of the M/K table, whose
// column header ends the block; its words end in columns 19, 31 and 48.
TEST(SecondaryRecords, SelfCapacitanceThroughTheCouplingTableHeader) {
    Both both;
    WriteSelfCapacitance(both.out, 8.74f);
    const Records expected = {
        " Secondary coil distributed capacitance in picofarads:      8.74",
        " (Medhurst formula, assumes one end of secondary is grounded)",
        "",
        " Mutual Inductance Results",
        " Position is the secondary coil bottom wire position in inches",
        " above the bottom wire of the primary coil.",
        " A negative value means the bottom wire of the",
        " secondary is below the bottom wire of the primary.",
        " A positive value means that the bottom wire of the",
        " secondary is above the bottom wire of the primary coil.",
        " M = Mutual Inductance in microhenries",
        " K = Coefficient of Coupling: K =  M / square root ( Lp x Ls )",
        "",
        "           Position           M                K",
    };
    ExpectOnBoth(both, expected);
    const std::string& header = both.file.records.back();
    // find() counts from 0, so adding the word's 8 letters gives the 1-based column of its last
    // letter: 11 + 8 = 19. The rows' numbers end in columns 17, 33 and 49, so the header is not
    // flush with them.
    EXPECT_EQ(header.find("Position") + 8, 19u);
    EXPECT_EQ(header.rfind('M') + 1, 31u);
    // K is the last character; no blanks may trail it.
    EXPECT_EQ(header.size(), 48u);
}

}  // namespace
}  // namespace tavro::report
