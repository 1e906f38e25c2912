#include "report/second_opinion_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::report {
namespace {

// The block's layout, from a fixture of round values: each difference is
// the report's value against the second opinion (50 against 40: 25 %).
TEST(WriteSecondOpinion, SetsEachValueBesideTheReportsInFixedColumns) {
    SecondOpinion o;
    o.Lp = 50.0f;
    o.LpLoops = 40.0;
    o.Ls = 900.0f;
    o.rows = {{0.5f, 10.0, 12.5, 0.25f, 0.3125}};
    o.medhurst = {8.0, 1500.0};
    o.knightAir = {6.4, 1677.04};
    o.formerPermittivity = 2.5;
    o.knightFormer = {7.5, 1549.19};
    RecordCollector console;
    WriteSecondOpinion(console, o);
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
    RecordCollector air;
    WriteSecondOpinion(air, o);
    EXPECT_EQ(air.records.size(), expected.size() - 1);
    EXPECT_EQ(air.records.back(), expected[expected.size() - 2]);
}

}  // namespace
}  // namespace tavro::report
