/*
 * Checks the second_opinion member of the results JSON by writing a document, parsing it back and
 * reading single members. The same fixture is written twice, first without the exact helix and
 * then with it, to show which members appear only with the helix. Differences are the report's
 * value against the second opinion, in per cent of the latter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "report/json_view.h"

namespace tavro::report {
namespace {

using Json = nlohmann::ordered_json;

TEST(SecondOpinionJson, SetsEachValueBesideTheReportsWithTheDifference) {
    SecondOpinion o;
    o.Lp = 50.1f;
    o.LpLoops = 40.0;
    o.Ls = 900.0f;
    // The second row has a loops' M of zero, which leaves its difference undefined, and an
    // infinite K; both must come out as null.
    o.rows = {{0.5f, 10.0, 12.5, 0.1f, 0.3125},
              {1.0f, 8.0, 0.0, 0.2f, std::numeric_limits<double>::infinity()}};
    o.medhurst = {8.0, 1500.0};
    o.knightAir = {6.4, 1677.04};
    o.formerPermittivity = 2.5;
    o.knightFormer = {8.0, 1500.0};
    const CoilInputs entered;
    const RunDefaults defaults;
    const RunResults results;
    // Copies the fixture, so the changes made to `o` further down do not reach this document.
    const std::optional<SecondOpinion> opinion = o;
    std::ostringstream out;
    WriteResultsJson(out, {"3.1", entered, defaults, results, nullptr, &opinion});
    const Json document = Json::parse(out.str());
    // A reference into `document`, which therefore has to stay alive as a named object.
    const Json& j = document["second_opinion"];
    // A 32-bit value keeps the float's digits.
    EXPECT_EQ(j["lp"]["report_uH"].dump(), "50.1");
    EXPECT_EQ(j["lp"]["loops_uH"].get<double>(), 40.0);
    // (50.1 - 40) / 40 = 25.25 %. The tolerance is wider than for M because Lp is a 32-bit real
    // and 50.1f is not exactly 50.1.
    EXPECT_NEAR(j["lp"]["difference_percent"].get<double>(), 25.25, 1e-5);
    ASSERT_EQ(j["coupling"].size(), 2u);
    EXPECT_EQ(j["coupling"][0]["elevation_in"].get<double>(), 0.5);
    EXPECT_EQ(j["coupling"][0]["K_report"].dump(), "0.1");
    EXPECT_NEAR(j["coupling"][0]["M_difference_percent"].get<double>(), -20.0, 1e-12);
    // Undefined values are null, never a number.
    EXPECT_TRUE(j["coupling"][1]["M_difference_percent"].is_null());
    EXPECT_TRUE(j["coupling"][1]["K_loops"].is_null());
    const Json& c = j["self_capacitance"];
    EXPECT_EQ(c["medhurst"]["C_pF"].get<double>(), 8.0);
    EXPECT_FALSE(c["medhurst"].contains("medhurst_difference_percent"));
    // 8.0 against 6.4 is 25 %. Medhurst's own entry has no such member, as it would be compared
    // with itself.
    EXPECT_NEAR(c["knight_air_core"]["medhurst_difference_percent"].get<double>(), 25.0, 1e-12);
    EXPECT_EQ(c["knight_air_core"]["unloaded_resonance_kHz"].get<double>(), 1677.04);
    EXPECT_EQ(c["former_permittivity"].get<double>(), 2.5);
    EXPECT_EQ(c["knight_solid_former"]["medhurst_difference_percent"].get<double>(), 0.0);
    // No helix here: Rosa's Ls alone, and no helix member in the rows.
    EXPECT_EQ(j["exact_helix"]["helix_rows"].get<int>(), 0);
    EXPECT_FALSE(j["exact_helix"].contains("lp_helix_uH"));
    EXPECT_FALSE(j["exact_helix"].contains("lp_rosa_uH"));
    EXPECT_FALSE(j["coupling"][0].contains("M_helix_uH"));

    o.LpHelix = HelixLp{40.0, 39.0};
    o.LpRosa = 50.1;
    o.LsRosa = 1000.0;
    o.helixRows = 1;
    // Only the first row gets helix values, in step with helixRows = 1, so the second must show no
    // helix member.
    o.rows[0].MHelix = 12.5;
    o.rows[0].KHelix = 0.3;
    const std::optional<SecondOpinion> helix = o;
    std::ostringstream withHelix;
    WriteResultsJson(withHelix, {"3.1", entered, defaults, results, nullptr, &helix});
    const Json h = Json::parse(withHelix.str())["second_opinion"];
    EXPECT_EQ(h["exact_helix"]["lp_helix_uH"].get<double>(), 40.0);
    EXPECT_EQ(h["exact_helix"]["lp_loops_against_helix_percent"].get<double>(), 0.0);
    EXPECT_EQ(h["exact_helix"]["lp_helix_surface_current_uH"].get<double>(), 39.0);
    EXPECT_NEAR(h["exact_helix"]["lp_rosa_difference_percent"].get<double>(), 0.0, 1e-5);
    // (900 - 1000) / 1000 = -10 %.
    EXPECT_NEAR(h["exact_helix"]["ls_rosa_difference_percent"].get<double>(), -10.0, 1e-12);
    EXPECT_EQ(h["coupling"][0]["M_helix_uH"].get<double>(), 12.5);
    EXPECT_NEAR(h["coupling"][0]["M_helix_difference_percent"].get<double>(), -20.0, 1e-12);
    EXPECT_FALSE(h["coupling"][1].contains("K_helix"));
}

}  // namespace
}  // namespace tavro::report
