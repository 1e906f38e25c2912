/*
 * Checks the second opinion from command line to printed block, in three independent stages.
 * Option parsing is tested on accepted and refused argument lists, the computation on a worked
 * coil whose expected figures were found separately, and the writer on a hand-filled result.
 * Because the writer's fixture bypasses the computation, a failure there points to layout or to
 * the percentages worked out while writing.
 */
#include "driver/second_opinion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/second_opinion_records.h"
#include "report/record.h"
#include "support/coil_answers.h"

namespace tavro::driver {
namespace {

TEST(SecondOpinionOptions, AreOffByDefaultAndTakeAPermittivityFromOneToAHundred) {
    const auto plain = ParseCommandLine(std::vector<std::string>{"out.dat"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(plain));
    EXPECT_FALSE(std::get<CommandLine>(plain).secondOpinion);
    EXPECT_EQ(std::get<CommandLine>(plain).formerPermittivity, 1.0);

    // The rows cover both spellings of the option (separate word and equals sign), either order of
    // the two options, both inclusive limits 1 and 100, and exponent notation.
    const struct {
        std::vector<std::string> arguments;
        double permittivity;
    } accepted[] = {
        {{"--second-opinion", "--former-permittivity", "2.5"}, 2.5},
        {{"--former-permittivity=1", "--second-opinion"}, 1.0},
        {{"--second-opinion", "--former-permittivity=100"}, 100.0},
        {{"--second-opinion", "--former-permittivity=4e0"}, 4.0},
    };
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.arguments.back());
        const auto parsed = ParseCommandLine(row.arguments);
        // The message is streamed only when the assertion fails, so std::get<UsageError> is not
        // evaluated on a successful parse, where it would throw.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << std::get<UsageError>(parsed).message;
        EXPECT_TRUE(std::get<CommandLine>(parsed).secondOpinion);
        EXPECT_EQ(std::get<CommandLine>(parsed).formerPermittivity, row.permittivity);
    }

    // 0.5 and 100.01 lie just outside the limits. The others test strictness: "0x10" would be 16,
    // within range, if hexadecimal were taken, and "2.5x" would pass if trailing text were
    // ignored. The value is refused even though --second-opinion is absent.
    for (const char* value : {"0.5", "-2", "+2", "", " 2", "2.5x", "2,5", "100.01", "inf", "nan",
                              "0x10", "1e", "2..5"}) {
        SCOPED_TRACE(value);
        const auto parsed = ParseCommandLine(
            std::vector<std::string>{std::string("--former-permittivity=") + value});
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message,
                  std::string("invalid former permittivity: '") + value +
                      "' (a number from 1 to 100 is needed)");
    }
    const auto flagWithValue = ParseCommandLine(std::vector<std::string>{"--second-opinion=1"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(flagWithValue));
}

// The worked-example spiral under the 200-turn secondary. The loops' Lp and
// M are those of the accuracy table (21.62 uH; 19.257 uH at 0 in); Knight's
// values and the unloaded resonance on Medhurst's 8.74 pF are worked out by
// hand in knight_capacitance_test.cpp (7.25279 pF air, 8.39697 pF on a former
// of 2.5; 1770.35 kHz).
TEST(ComputeSecondOpinion, TakesTheEnteredCoilsAndTheReportsRows) {
    const CoilInputs entered = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    FirstPassResults firstPass;
    firstPass.Lp = 21.74f;
    firstPass.Ls = 924.72f;
    // The Medhurst capacitance is handed in, not recomputed; with Ls it fixes the unloaded
    // resonance expected below: 1 / (2 pi sqrt(924.72 uH * 8.74 pF)) is about 1770 kHz.
    firstPass.secondary.selfCapacitancePf = 8.74f;
    const std::vector<CouplingRow> rows{{0.0f, 19.227, 0.1356f}, {10.0f, 2.741, 0.0193f}};

    const SecondOpinion o = ComputeSecondOpinion(entered, firstPass, rows, 2.5);
    EXPECT_EQ(o.Lp, 21.74f);
    EXPECT_NEAR(o.LpLoops, 21.623, 0.001);
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_EQ(o.rows[0].positionInches, 0.0f);
    // The report's M is carried over unchanged, hence the exact comparison; it differs from the
    // loops' 19.257 by more than the tolerance, so swapped columns would fail.
    EXPECT_EQ(o.rows[0].M, 19.227);
    EXPECT_NEAR(o.rows[0].MLoops, 19.257, 0.001);
    EXPECT_NEAR(o.rows[1].MLoops, 2.760, 0.001);
    // K pairs the loops' M and Lp with the report's Ls: 19.257 / sqrt(21.623 * 924.72) is about
    // 0.1362. Ls is widened from the float because the double 924.72 differs from it by enough to
    // exceed 1e-12.
    EXPECT_NEAR(o.rows[0].KLoops, o.rows[0].MLoops / std::sqrt(o.LpLoops * double{924.72f}), 1e-12);
    EXPECT_NEAR(o.medhurst.unloadedKilohertz, 1770.35, 0.01);
    EXPECT_NEAR(o.knightAir.picofarads, 7.25279, 1e-5);
    EXPECT_NEAR(o.knightFormer.picofarads, 8.39697, 1e-5);
    EXPECT_EQ(o.formerPermittivity, 2.5);
}

// The block's layout, from a fixture of round values: each difference is
// the report's value against the second opinion (50 against 40: 25 %).
TEST(WriteSecondOpinion, SetsEachValueBesideTheReportsInFixedColumns) {
    SecondOpinion o;
    o.Lp = 50.0f;
    o.LpLoops = 40.0;
    o.Ls = 900.0f;
    o.rows = {{0.5f, 10.0, 12.5, 0.25f, 0.3125}};
    // Medhurst's 8.0 pF is the report's value, so its own row has no difference; against Knight's
    // 6.4 it gives 25 %, against 7.5 it gives 6.67 %.
    o.medhurst = {8.0, 1500.0};
    o.knightAir = {6.4, 1677.04};
    o.formerPermittivity = 2.5;
    o.knightFormer = {7.5, 1549.19};
    report::RecordCollector console;
    WriteSecondOpinion(console, o);
    // Blanks as wide as the row labels, so that the headings stand over the values; the label of
    // the solid former fills all 32 columns.
    const std::string label32(32, ' ');
    const std::vector<std::string> expected{
        "",
        " Second opinion: coaxial loops (Maxwell's formula) and Knight's self-capacitance",
        " Difference: the report's value against the second opinion, in per cent",
        label32 + "    report  second opinion  difference",
        " Primary inductance Lp (uH)          50.00           40.00       25.00",
        " Coupling by coaxial loops (K with the loops' Lp and the report's Ls)",
        "     Position    M report     M loops  difference    K report     K loops",
        "         .500      10.000      12.500      -20.00       .2500       .3125",
        " Self-capacitance and unloaded resonance (with the report's Ls)",
        label32 + "    C (pF)  difference   Fres (kHz)",
        " Medhurst (the report's)              8.00                   1500.0",
        " Knight, air core                     6.40       25.00       1677.0",
        " Knight, solid former of E  2.50      7.50        6.67       1549.2",
    };
    EXPECT_EQ(console.records, expected);

    // On air (E = 1) the former's row would repeat the air core's: left out.
    o.formerPermittivity = 1.0;
    // A fresh collector, since the first still holds the earlier block. The former's values remain
    // set in the fixture, so only the permittivity can suppress that row, leaving the air core's
    // as the last.
    report::RecordCollector air;
    WriteSecondOpinion(air, o);
    EXPECT_EQ(air.records.size(), expected.size() - 1);
    EXPECT_EQ(air.records.back(), expected[expected.size() - 2]);
}

}  // namespace
}  // namespace tavro::driver
