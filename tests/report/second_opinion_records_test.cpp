#include "report/second_opinion_records.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    ASSERT_GE(console.records.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(console.records.begin(),
                                       console.records.begin() + std::ssize(expected)),
              expected);

    // On air (E = 1) the former's row would repeat the air core's: left out.
    o.formerPermittivity = 1.0;
    RecordCollector air;
    WriteSecondOpinion(air, o);
    EXPECT_EQ(air.records.size(), console.records.size() - 1);
    EXPECT_EQ(air.records[expected.size() - 2], expected[expected.size() - 2]);
}

// The exact helix's lines follow the block: Lp with the loops and the RF
// figure against it, Rosa's Lp (a solenoid only) and Ls, the helix's rows
// while they last, a line where the rest was cut, and what each figure is
// worth. Differences as above (50 against 40: 25 %).
TEST(WriteSecondOpinion, AddsTheExactHelixAndHowGoodEachFigureIs) {
    SecondOpinion o;
    o.Lp = 50.0f;
    o.LpLoops = 44.0;
    o.Ls = 900.0f;
    o.rows = {{0.5f, 10.0, 12.5, 0.25f, 0.3125, 12.5, 0.25}, {1.0f, 8.0, 9.0, 0.2f, 0.2}};
    o.LpHelix = HelixLp{40.0, 39.0};
    o.LpRosa = 40.0;
    o.LsRosa = 1000.0;
    o.helixRows = 1;
    RecordCollector console;
    WriteSecondOpinion(console, o);
    const std::string label32(32, ' ');
    const std::vector<std::string> expected{
        " Exact helix: Neumann's integral along both windings as wound, the wire's own size",
        " in the primary's Lp; Rosa's round-wire correction of the current sheet",
        label32 + "    report  second opinion  difference",
        " Primary inductance Lp, helix        50.00           40.00       25.00",
        " Lp, loops against the helix         44.00           40.00       10.00",
        " Lp, helix, current at RF            50.00           39.00       28.21",
        " Lp, Rosa's correction               50.00           40.00       25.00",
        " Ls, wound (Rosa's correction)      900.00         1000.00      -10.00",
        " Coupling by the exact helix (K with the helix's Lp and the report's Ls)",
        "     Position    M report     M helix  difference     M loops  difference     K helix",
        "         .500      10.000      12.500      -20.00      12.500         .00       .2500",
        " The helix's M of the later rows is left out: its work passes the 0.5 s budget.",
        " How good each figure is",
    };
    const auto first = std::find(console.records.begin(), console.records.end(), expected[0]);
    ASSERT_GE(console.records.end() - first, std::ssize(expected));
    EXPECT_EQ(std::vector<std::string>(first, first + std::ssize(expected)), expected);
    EXPECT_EQ(console.records[console.records.size() - 3],
              " wound secondary (Rosa's correction for its wire and spacing) differs by"
              " -10.00 %.");

    // Past the budget for the primary itself: one line in place of the helix.
    o.LpHelix.reset();
    o.helixRows = 0;
    o.rows[0].MHelix.reset();
    RecordCollector cut;
    WriteSecondOpinion(cut, o);
    EXPECT_NE(std::find(cut.records.begin(), cut.records.end(),
                        " The exact helix is left out: its work for these turns passes the 0.5"
                        " s budget."),
              cut.records.end());
    EXPECT_EQ(std::find(cut.records.begin(), cut.records.end(), expected[3]), cut.records.end());
}

}  // namespace
}  // namespace tavro::report
