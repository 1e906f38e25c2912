/*
 * Pins the text of the secondary-coil records character for character, padding included. Each test
 * calls the writers on the `out` member of a CollectedOutputs, then hands the collected records
 * and the whole expected list to ExpectOnBoth.
 */
#include "report/secondary_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/collected_outputs.h"

namespace tavro::report {
namespace {

using Both = testing::CollectedOutputs;
using testing::ExpectOnBoth;
using testing::Records;

TEST(SecondaryRecords, FigureOfMeritAndDcResistance) {
    Both both;
    // Values are padded to ten characters with two decimals, so 25.87 gets five leading spaces and
    // 123.77 gets four.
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
    // find counts from 0: the word starts at index 11, and its eight letters end in column 11 + 8
    // = 19.
    EXPECT_EQ(header.find("Position") + 8, 19u);
    // The header has a single capital M, at index 30 and so in column 31. K is the last character,
    // which is why the length alone gives column 48.
    EXPECT_EQ(header.rfind('M') + 1, 31u);
    EXPECT_EQ(header.size(), 48u);
}

}  // namespace
}  // namespace tavro::report
