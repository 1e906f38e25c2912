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
    o.rows = {{0.5f, 10.0, 12.5, 0.1f, 0.3125},
              {1.0f, 8.0, 0.0, 0.2f, std::numeric_limits<double>::infinity()}};
    o.medhurst = {8.0, 1500.0};
    o.knightAir = {6.4, 1677.04};
    o.formerPermittivity = 2.5;
    o.knightFormer = {8.0, 1500.0};
    const CoilInputs entered;
    const RunDefaults defaults;
    const RunResults results;
    const std::optional<SecondOpinion> opinion = o;
    std::ostringstream out;
    WriteResultsJson(out, {"3.1", entered, defaults, results, nullptr, &opinion});
    const Json document = Json::parse(out.str());
    const Json& j = document["second_opinion"];
    // A 32-bit value keeps the float's digits.
    EXPECT_EQ(j["lp"]["report_uH"].dump(), "50.1");
    EXPECT_EQ(j["lp"]["loops_uH"].get<double>(), 40.0);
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
    EXPECT_NEAR(c["knight_air_core"]["medhurst_difference_percent"].get<double>(), 25.0, 1e-12);
    EXPECT_EQ(c["knight_air_core"]["unloaded_resonance_kHz"].get<double>(), 1677.04);
    EXPECT_EQ(c["former_permittivity"].get<double>(), 2.5);
    EXPECT_EQ(c["knight_solid_former"]["medhurst_difference_percent"].get<double>(), 0.0);
}

}  // namespace
}  // namespace tavro::report
