/*
 * Checks how the results of the in-place resonance model are shown, as a console block and as the
 * "in_situ" member of the JSON results. Unconverged() supplies a modelled field, while the tests
 * of a problem begin from default results and set a placement and a reason. Block() and
 * InSituMember() run the two writers, and several tests change one fixture step by step between
 * calls. In both forms a problem keeps the model's figures out but leaves the placement in.
 */
#include "report/in_situ_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "report/json_view.h"

namespace tavro::report {
namespace {

using Json = nlohmann::ordered_json;

// The secondary alone over the ground, 2048 panels still moving, and a tank
// that no tap tunes by the formula: the loops' tap is found.
InSituResults Unconverged() {
    InSituResults s;
    s.placement.groundHeightInches = 36;
    InSituCapacitance& c = s.capacitance;
    // Without a topload the total, the secondary's share and the secondary alone are one figure.
    // With the 974.25 uH below, 6.5 pF resonates at 1 / (2 pi sqrt(LC)) = 2000 kHz, the resonance
    // set here.
    c.secondaryPf = c.totalPf = c.secondaryAlonePf = 6.5;
    c.inductanceMicrohenries = c.aloneInductanceMicrohenries = 974.25;
    c.resonanceKilohertz = c.aloneResonanceKilohertz = 2000;
    // 8 kHz above 2000 is the +.40 % of the line about the profile.
    c.profileResonanceKilohertz = 2008;
    c.panels = 2048;
    // A share, not a per cent: it prints as .400 %, over the .100 % limit, so the model counts as
    // still moving.
    c.change = 0.004;
    s.resonance.Fres = 2000;
    s.lsMicrohenries = 924.72f;
    s.report.Ctot = 8.75f;
    s.report.Fres = 1770.5f;
    s.medhurstPf = 8.75f;
    s.tankNf = 0.5;
    s.LpTarget = 12.5;
    // The loops' tap alone is filled in. The formula's stays without turns and must read "none" on
    // the console and null in JSON.
    s.loops.search.turns = 6.25f;
    s.loops.place.turns = 6.25f;
    return s;
}

// The tests here pass no tuning results, so the block is written from the in-place results alone.
std::vector<std::string> Block(const InSituResults& s, const TuningResults* tuning = nullptr) {
    RecordCollector records;
    WriteInSitu(records, s, tuning);
    return records.records;
}

// The whole block is compared, so a line added, dropped or moved fails the test. Per cents under
// one are shown without their leading zero, kHz with one decimal and taps with three.
TEST(InSituRecords, ShowTheSecondaryAloneATapNoneAndAModelStillMoving) {
    const std::vector<std::string> expected = {
        "",
        " In place: the resonance of the resonator as it stands, by its field and currents",
        " No topload: the secondary alone",
        " The winding's base 36.000 in above the ground plane",
        " The winding's potential rising linearly from the base",
        "                                      in place      report",
        " Effective L (uH)                       974.25      924.72",
        " Effective C (pF)                         6.50        8.75",
        " Fres (kHz)                             2000.0      1770.5",
        " Lp that tunes the tank (uH)            12.500",
        " Tap by the formula (turns)               none",
        " Tap by coaxial loops (turns)            6.250",
        " The mode sets its own profile; the linear one alone gives 2008.0 kHz (+.40 %).",
        " The report's column: Ls, Medhurst's self-capacitance.",
        " The field in 2048 panels: the last doubling moved the figures .400 %, not yet "
        "under .100 % at the panel limit.",
    };
    EXPECT_EQ(Block(Unconverged()), expected);
}

// No figures are set, so the block must close with the reason. Without a ground height the base
// stands on the plane, and a wall without a ceiling ends five radii above the resonator.
TEST(InSituRecords, AProblemEndsTheBlockAfterThePlacement) {
    InSituResults s;
    s.toroid = ToroidSize{24, 6};
    s.placement.toroidHeightInches = 2.5f;
    s.placement.strikeRail = StrikeRailPlace{5, 10};
    s.placement.quarterWave = true;
    s.placement.fieldElevationInches = -2.5f;
    s.placement.wallRadiusInches = 48;
    s.problem = "the strike rail touches the secondary";
    const std::vector<std::string> expected = {
        "",
        " In place: the resonance of the resonator as it stands, by its field and currents",
        " Toroid 24.000 x 6.000 in, its underside 2.500 in above the winding's top",
        " The winding's base on the ground plane",
        " A grounded strike rail 5.000 in across, 10.000 in above the base (a 0.5 in tube)",
        " The primary's turns as grounded rings at the elevation -2.500 in",
        " A grounded wall of radius 48.000 in about the axis, from the floor to five radii above "
        "the resonator",
        " The winding's potential rising as a quarter wave",
        " The field cannot be modelled: the strike rail touches the secondary.",
    };
    EXPECT_EQ(Block(s), expected);
    // The ceiling's line comes ahead of the wall's, which moves from index 6 to 7, and the wall
    // now ends at the ceiling.
    s.placement.ceilingHeightInches = 96.5f;
    const std::vector<std::string> room = Block(s);
    EXPECT_EQ(room[6], " A grounded ceiling 96.500 in above the ground plane");
    EXPECT_EQ(room[7],
              " A grounded wall of radius 48.000 in about the axis, from the floor to the "
              "ceiling");
}

// The primary's line says where the run put the rings and why, or why it
// left them out; an elevation given is shown as it is.
TEST(InSituRecords, SayWhereThePrimaryStandsAndWhy) {
    // The common start of the lines for rings that are modelled; a reason, if there is one,
    // follows in brackets.
    const std::string at = " The primary's turns as grounded rings at the elevation 1.500 in";
    const struct {
        PrimaryPlacement primary;
        const char* leftOut;
        std::string line;
    } cases[] = {
        {PrimaryPlacement::kAsGiven, nullptr, at},
        {PrimaryPlacement::kTargetK, nullptr, at + " (the target-K elevation)"},
        {PrimaryPlacement::kFirstElevation, nullptr, at + " (the first elevation)"},
        {PrimaryPlacement::kTargetNotReached, nullptr,
         at + " (the first elevation: the target K is not reached)"},
        {PrimaryPlacement::kFirstElevation, "the primary touches the secondary",
         " The primary left out at the elevation 1.500 in (the first elevation): the primary "
         "touches the secondary"},
    };
    for (const auto& row : cases) {
        // A fresh fixture for each row keeps a reason to leave the primary out from carrying over
        // to the next.
        InSituResults s = Unconverged();
        s.placement.fieldElevationInches = 1.5f;
        s.placement.primary = row.primary;
        if (row.leftOut != nullptr) s.primaryLeftOut = row.leftOut;
        const std::vector<std::string> block = Block(s);
        ASSERT_GE(block.size(), 5u);
        // Index 4 comes after the blank record, the heading, the topload and the base. Finding the
        // potential right behind it shows that a primary left out still takes a single line.
        EXPECT_EQ(block[4], row.line);
        EXPECT_EQ(block[5], " The winding's potential rising linearly from the base");
    }
}

// Writes the whole results document around default inputs and returns the one member. The optional
// is passed by address, so it is a named local that lasts through the call.
Json InSituMember(const InSituResults& s) {
    const CoilInputs entered;
    const RunDefaults defaults;
    const RunResults results;
    const std::optional<InSituResults> inSitu = s;
    std::ostringstream out;
    WriteResultsJson(out, {"3.1", entered, defaults, results, nullptr, nullptr, nullptr, &inSitu});
    return Json::parse(out.str())["in_situ"];
}

// A problem leaves the placement, the reason and the report's figures; a
// model gives its figures, its convergence and, with a tank, the taps (null
// where a model finds none).
TEST(InSituJson, HoldsTheFiguresOnlyWhenTheFieldWasModelled) {
    InSituResults problem;
    problem.problem = "the topload touches the secondary";
    const Json p = InSituMember(problem);
    std::vector<std::string> members;
    // The names come in document order, which ordered_json keeps. Comparing the full list also
    // shows that no capacitance, field or tap member is written beside a problem.
    for (const auto& [name, value] : p.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"placement", "problem", "report"}));
    EXPECT_EQ(p["problem"], "the topload touches the secondary");
    // Absence has two forms: the toroid is there as null, while an elevation that is not set has
    // no member at all and its source reads "none".
    EXPECT_TRUE(p["placement"]["toroid"].is_null());
    EXPECT_FALSE(p["placement"].contains("field_elevation_in"));
    EXPECT_EQ(p["placement"]["field_elevation_source"], "none");
    EXPECT_TRUE(p["placement"]["primary_left_out"].is_null());
    // From here on the same object gathers settings, while p keeps the JSON of its first state.
    problem.placement.fieldElevationInches = -2.5f;
    const struct {
        PrimaryPlacement primary;
        const char* source;
    } sources[] = {
        {PrimaryPlacement::kAsGiven, "given"},
        {PrimaryPlacement::kTargetK, "target_K"},
        {PrimaryPlacement::kFirstElevation, "first_elevation"},
        {PrimaryPlacement::kTargetNotReached, "first_elevation"},
    };
    // Two placements share "first_elevation": that the target was not reached shows in the console
    // line but not in this source.
    for (const auto& row : sources) {
        problem.placement.primary = row.primary;
        const Json placement = InSituMember(problem)["placement"];
        EXPECT_EQ(placement["field_elevation_in"].get<double>(), -2.5);
        EXPECT_EQ(placement["field_elevation_source"], row.source);
    }
    problem.primaryLeftOut = "the primary touches the secondary";
    EXPECT_EQ(InSituMember(problem)["placement"]["primary_left_out"],
              "the primary touches the secondary");
    // Leaving the primary out does not remove the elevation at which it was tried.
    EXPECT_EQ(InSituMember(problem)["placement"]["field_elevation_in"].get<double>(), -2.5);
    // p was written before either of these was set, so both members must be missing from it.
    EXPECT_FALSE(p["placement"].contains("ceiling_height_in") ||
                 p["placement"].contains("wall_radius_in"));
    problem.placement.ceilingHeightInches = 96.1f;
    problem.placement.wallRadiusInches = 48;
    const Json room = InSituMember(problem)["placement"];
    EXPECT_EQ(room["ceiling_height_in"].dump(), "96.1");  // the 32-bit value's shortest digits
    EXPECT_EQ(room["wall_radius_in"].get<double>(), 48.0);

    const Json j = InSituMember(Unconverged());
    EXPECT_TRUE(j["problem"].is_null());
    // Read as a double, so the check holds whether the text is 36 or 36.0.
    EXPECT_EQ(j["placement"]["ground_height_in"].get<double>(), 36.0);
    EXPECT_EQ(j["placement"]["winding_potential"], "linear");
    EXPECT_EQ(j["total_pF"].get<double>(), 6.5);
    EXPECT_EQ(j["Fres_kHz"].get<double>(), 2000.0);
    EXPECT_EQ(j["effective_L_uH"].get<double>(), 974.25);
    EXPECT_EQ(j["Fres_profile_kHz"].get<double>(), 2008.0);
    EXPECT_EQ(j["alone"]["effective_C_pF"].get<double>(), 6.5);
    // Compared as text to catch a float widened on the way: the 32-bit value is really
    // 924.719970703125.
    EXPECT_EQ(j["report"]["Ls_uH"].dump(), "924.72");
    EXPECT_EQ(j["field"]["panels"], 2048);
    // Follows from the fixture's change of 0.004, four times the limit of .100 %.
    EXPECT_EQ(j["field"]["converged"], false);
    EXPECT_EQ(j["report"]["self_capacitance_pF"].dump(), "8.75");
    EXPECT_TRUE(j["tap"]["formula"].is_null());
    EXPECT_EQ(j["tap"]["loops"]["turns"].get<double>(), 6.25);

    InSituResults noTank = Unconverged();
    // The loops' turns stay set, yet the tap member must go when the tank does; tank_nF itself
    // stays, as null.
    noTank.tankNf.reset();
    const Json n = InSituMember(noTank);
    EXPECT_TRUE(n["tank_nF"].is_null());
    EXPECT_FALSE(n.contains("tap"));
}

}  // namespace
}  // namespace tavro::report
