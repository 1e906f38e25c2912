// The data views of a run: CSV rows, the JSON document and the SVG plot.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"

namespace tavro::report {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const std::vector<CouplingRow> kRows = {
    {0.0f, 19.2, 0.1f},
    {0.5f, 18.1234567890123, 0.0943f},
    {1.0f, 16.5, kNaN},
};

TEST(SweepCsv, HeaderThenOneCrLfLinePerRowInShortestForm) {
    std::ostringstream out;
    WriteSweepCsv(out, kRows);
    EXPECT_EQ(out.str(),
              "elevation_in,M_uH,K\r\n"
              "0,19.2,0.1\r\n"
              "0.5,18.1234567890123,0.0943\r\n"
              "1,16.5,\r\n");
}

TEST(SweepCsv, DecimalPointIgnoresTheStreamLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new Comma));
    WriteSweepCsv(out, std::vector<CouplingRow>{{2.5f, 1.25, 0.125f}});
    EXPECT_EQ(out.str(), "elevation_in,M_uH,K\r\n2.5,1.25,0.125\r\n");
}

CoilInputs SpiralInputs() {
    CoilInputs c{};
    c.coilType = kFlatSpiral;
    c.primaryInnerDiameter = c.enteredInnerDiameter = 6;
    c.primaryOuterDiameter = c.enteredOuterDiameter = 20;
    c.primaryTurns = 8;
    c.primaryWireDiameter = 0.25f;
    c.secondaryDiameter = 4.5f;
    c.secondaryHeight = 20;
    c.secondaryTurns = 200;
    c.secondaryWireDiameter = 0.0179f;
    c.lastElevation = 1;
    return c;
}

RunResults SmallRun() {
    RunResults r;
    r.elevationStep = 0.5f;
    r.passes = 3;
    FirstPassResults first;
    first.dimensions = SpiralInputs();
    first.Lp = 31.7f;
    first.Ls = 2345.6f;
    first.secondary.gauge = 25;
    r.firstPass = first;
    r.rows = kRows;
    r.dimensionsAfterSweep = SpiralInputs();
    r.operating.Ctoroid = {0, 5, 10, 15, 20, 25, 30, 35};
    r.operating.Fres[0] = 123.4f;
    r.operating.Zsec[7] = std::numeric_limits<float>::infinity();
    return r;
}

TEST(ResultsJson, StoredValuesReadBackToTheSameBitsAndUndefinedIsNull) {
    const CoilInputs entered = SpiralInputs();
    const RunDefaults defaults;
    const RunResults results = SmallRun();
    std::ostringstream out;
    WriteJson(out, ResultsJson({"3.1", entered, defaults, results, nullptr}));
    const std::string text = out.str();
    // 32-bit values are written with the float's digits, not the double's.
    EXPECT_NE(text.find("\"K\": 0.1\n"), std::string::npos);
    EXPECT_NE(text.find("\"secondary_wire_diameter_in\": 0.0179,"), std::string::npos);
    EXPECT_NE(text.find("\"M_uH\": 18.1234567890123,"), std::string::npos);

    const Json parsed = Json::parse(text);
    EXPECT_EQ(parsed["program"]["version"], "3.1");
    EXPECT_EQ(parsed["inputs"]["primary_shape"], "flat spiral");
    ASSERT_EQ(parsed["sweep"].size(), 3u);
    EXPECT_TRUE(parsed["sweep"][2]["K"].is_null());
    EXPECT_TRUE(parsed["operating"]["zsec_ohm"][7].is_null());
    EXPECT_FALSE(parsed["operating"].contains("lambda_ft"));
    EXPECT_TRUE(parsed["toroid_table"].is_null());
    EXPECT_FALSE(parsed.contains("target_k"));
    EXPECT_EQ(parsed["first_pass"]["secondary_wire_gauge_awg"], 25);
    // Each 32-bit figure read back as a float has the stored bits.
    const auto floatOf = [](const Json& j) { return static_cast<float>(j.get<double>()); };
    EXPECT_EQ(std::bit_cast<uint32_t>(floatOf(parsed["first_pass"]["lp_uH"])),
              std::bit_cast<uint32_t>(31.7f));
    EXPECT_EQ(std::bit_cast<uint32_t>(floatOf(parsed["sweep"][1]["K"])),
              std::bit_cast<uint32_t>(0.0943f));
    EXPECT_EQ(parsed["sweep"][1]["M_uH"].get<double>(), 18.1234567890123);
}

TEST(ResultsJson, NoPassHasNoFirstPassAndTheTargetSearchIsIncludedWhenAsked) {
    const CoilInputs entered = SpiralInputs();
    const RunDefaults defaults;
    RunResults results;
    results.operating.showLambda = true;
    TargetSearch target;
    target.targetK = 0.15f;
    const Json parsed = ResultsJson({"3.1", entered, defaults, results, &target});
    EXPECT_TRUE(parsed["first_pass"].is_null());
    EXPECT_TRUE(parsed["sweep"].empty());
    EXPECT_EQ(parsed["operating"]["lambda_ft"].size(), 8u);
    EXPECT_TRUE(parsed["target_k"]["crossings"].empty());
    EXPECT_TRUE(parsed["target_k"]["swept_K_range"].is_null());
    EXPECT_EQ(parsed["target_k"]["target_K"].dump(), "0.15");
}

// The numbers of an attribute, e.g. every cx="..." of the K marks.
std::vector<double> Attributes(const std::string& svg, const std::string& element,
                               const std::string& name) {
    std::vector<double> values;
    for (size_t at = svg.find("<" + element); at != std::string::npos;
         at = svg.find("<" + element, at + 1)) {
        const size_t end = svg.find('>', at);
        const size_t attribute = svg.find(" " + name + "=\"", at);
        if (attribute < end)
            values.push_back(std::strtod(svg.c_str() + attribute + name.size() + 3, nullptr));
    }
    return values;
}

TEST(PlotSvg, MarksEveryDefinedPointAndTheTargetsCrossings) {
    TargetSearch target;
    target.targetK = 0.095f;
    target.crossings = {{0.48f, 18.2, 0.095f}};
    std::ostringstream out;
    WritePlotSvg(out, SpiralInputs(), kRows, &target);
    const std::string svg = out.str();
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\"", 0), 0u);
    EXPECT_NE(svg.find("flat spiral primary"), std::string::npos);
    EXPECT_NE(svg.find("Primary 6 to 20 in diameter, 8 turns; secondary 4.5 in diameter, 20 in "
                       "high, 200 turns"),
              std::string::npos);
    // K is undefined in the last row: two K marks, three M marks.
    const std::vector<double> kx = Attributes(svg, "circle class=\"k-point\"", "cx");
    const std::vector<double> ky = Attributes(svg, "circle class=\"k-point\"", "cy");
    ASSERT_EQ(kx.size(), 2u);
    EXPECT_EQ(Attributes(svg, "rect class=\"m-point\"", "x").size(), 3u);
    EXPECT_LT(kx[0], kx[1]);  // elevation grows to the right
    EXPECT_LT(ky[0], ky[1]);  // the first row's larger K stands higher
    EXPECT_NE(svg.find("target K = 0.095"), std::string::npos);
    EXPECT_NE(svg.find("0.48 in"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(PlotSvg, NoRowsStillDrawsTheAxes) {
    std::ostringstream out;
    WritePlotSvg(out, SpiralInputs(), {}, nullptr);
    EXPECT_NE(out.str().find("No elevation was swept"), std::string::npos);
    EXPECT_EQ(out.str().find("k-point"), std::string::npos);
    EXPECT_EQ(out.str().find("nan"), std::string::npos);
}

}  // namespace
}  // namespace tavro::report
