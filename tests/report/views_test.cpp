// The data views of a run: CSV rows, the JSON document and the SVG plot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/precision.h"
#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/run_error.h"
#include "report/shortest_decimal.h"
#include "report/svg_plot.h"
#include "report/view_file.h"
#include "support/coil_answers.h"

namespace tavro::report {
namespace {

using Json = nlohmann::ordered_json;

// Gives the document as raw text, not parsed, because the tests below check how a number is
// spelled (0.1 against 0.10000000149011612), and a parse would lose that.
std::string JsonText(const JsonRun& run) {
    std::ostringstream out;
    WriteResultsJson(out, run);
    return out.str();
}

// Stands for an undefined K in the rows: the CSV must leave the field empty, the JSON must write
// null, and the plot must leave the mark out.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The middle M has 15 significant digits, more than a float holds, so a writer that narrowed M to
// 32 bits would fail on it. The last row's K is undefined.
const std::vector<CouplingRow> kRows = {
    {0.0f, 19.2, 0.1f},
    {0.5f, 18.1234567890123, 0.0943f},
    {1.0f, 16.5, kNaN},
};

// The last row ends in a bare comma: an undefined K leaves its field empty but keeps it, so each
// line still has three fields.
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
    // A comma as decimal point would also split a field in two: 2.5 written as 2,5 adds a column.
    // The row's three values are exact in binary, so their digits are in no doubt.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::ostringstream out;
    // The locale takes over the facet and deletes it with its last copy, so the bare new needs no
    // delete.
    out.imbue(std::locale(std::locale::classic(), new Comma));
    WriteSweepCsv(out, std::vector<CouplingRow>{{2.5f, 1.25, 0.125f}});
    EXPECT_EQ(out.str(), "elevation_in,M_uH,K\r\n2.5,1.25,0.125\r\n");
}

// The plot's subtitle is checked against these figures (6 to 20 in, 8 turns; 4.5 in, 20 in high,
// 200 turns), so a change here must be carried over to that text.
CoilInputs SpiralInputs() {
    CoilInputs c = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    c.lastElevation = 1;
    return c;
}

// Filled in by hand, with no calculation run, so the figures need not agree with each other. Step
// and passes do match kRows: three rows, 0.5 apart, from 0 to 1.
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
    // Infinity has no JSON number either; put in the last of the eight places, it must come out as
    // null there without shortening the array.
    r.operating.Zsec[7] = std::numeric_limits<float>::infinity();
    return r;
}

TEST(ResultsJson, StoredValuesReadBackToTheSameBitsAndUndefinedIsNull) {
    const CoilInputs entered = SpiralInputs();
    const RunDefaults defaults;
    const RunResults results = SmallRun();
    // The null pointer means that no target search was asked for, so target_k must be absent
    // altogether, not null.
    const std::string text = JsonText({"3.1", entered, defaults, results, nullptr});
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
    // Left out because showLambda keeps its default here; the test that sets it to true finds
    // eight values.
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

// The texts of every `"name": ` member of a JSON document, in order.
std::vector<std::string> MemberTexts(const std::string& json, const std::string& name) {
    std::vector<std::string> texts;
    // The quotes around the name keep a search for K from matching target_K or swept_K_range. The
    // single space after the colon must match the writer's layout.
    const std::string key = "\"" + name + "\": ";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const size_t start = at + key.size();
        // The value runs to the comma or, for the last member of an object, to the line's end. It
        // is cut out unparsed, so its digits stay as written.
        texts.push_back(json.substr(start, json.find_first_of(",\n", start) - start));
    }
    return texts;
}

// Every number of the JSON is the CSV's text for its width: the shortest that
// reads back to the same bits, as found independently by trying printf's
// precisions one by one. Random bits of every magnitude, and a K the JSON
// library alone would write 0.09490203999999999.
TEST(ResultsJson, EveryNumberIsTheShortestTextOfItsWidth) {
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937_64 random(17);
    RunResults results;
    results.rows.push_back({0.5f, 0.09490204, 0.09490204f});
    while (results.rows.size() < 5000) {
        // Taking random bits as a float spreads the exponents evenly, so tiny and huge values come
        // up as often as ordinary ones. The cast keeps the low 32 of the 64 bits drawn.
        const float position = std::bit_cast<float>(static_cast<uint32_t>(random()));
        const double M = std::bit_cast<double>(random());
        const float K = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // NaN and infinity would be written as null, which has no shortest decimal to compare, so
        // such draws are thrown away and the loop goes on until 5000 rows are kept.
        if (std::isfinite(position) && std::isfinite(M) && std::isfinite(K)) {
            results.rows.push_back({position, M, K});
        }
    }
    const CoilInputs entered = SpiralInputs();
    const RunDefaults defaults;
    const std::string text = JsonText({"3.1", entered, defaults, results, nullptr});
    const std::vector<std::string> positions = MemberTexts(text, "elevation_in");
    const std::vector<std::string> Ms = MemberTexts(text, "M_uH");
    const std::vector<std::string> Ks = MemberTexts(text, "K");
    // These stop the test on a mismatch, since the loop below indexes all three lists by row. They
    // also show that no other member of the document bears one of these names.
    ASSERT_EQ(positions.size(), results.rows.size());
    ASSERT_EQ(Ms.size(), results.rows.size());
    ASSERT_EQ(Ks.size(), results.rows.size());
    EXPECT_EQ(Ks[0], "0.09490204");
    for (size_t i = 0; i < results.rows.size(); ++i) {
        const CouplingRow& row = results.rows[i];
        ASSERT_EQ(positions[i], detail::ShortestDecimalByPrintf(row.positionInches));
        ASSERT_EQ(Ms[i], detail::ShortestDecimalByPrintf(row.M));
        ASSERT_EQ(Ks[i], detail::ShortestDecimalByPrintf(row.K));
        // Read straight to 32 bits with strtof, because going through a double would round twice.
        // Comparing bits also tells -0 from 0, which == would not.
        ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(Ks[i].c_str(), nullptr)),
                  std::bit_cast<uint32_t>(row.K));
        ASSERT_EQ(std::bit_cast<uint64_t>(std::strtod(Ms[i].c_str(), nullptr)),
                  std::bit_cast<uint64_t>(row.M));
    }
    // The CSV has the same texts.
    std::ostringstream csv;
    WriteSweepCsv(csv, std::span(results.rows).first(1));
    EXPECT_EQ(csv.str(), "elevation_in,M_uH,K\r\n0.5,0.09490204,0.09490204\r\n");
}

TEST(ResultsJson, NoPassHasNoFirstPassAndTheTargetSearchIsIncludedWhenAsked) {
    const CoilInputs entered = SpiralInputs();
    const RunDefaults defaults;
    // With no pass made, first_pass is present but null and sweep is an empty array, so a reader
    // finds both members in either case.
    RunResults results;
    results.operating.showLambda = true;
    TargetSearch target;
    target.targetK = 0.15f;
    const Json parsed = Json::parse(JsonText({"3.1", entered, defaults, results, &target}));
    EXPECT_TRUE(parsed["first_pass"].is_null());
    EXPECT_TRUE(parsed["sweep"].empty());
    EXPECT_EQ(parsed["operating"]["lambda_ft"].size(), 8u);
    EXPECT_TRUE(parsed["target_k"]["crossings"].empty());
    EXPECT_TRUE(parsed["target_k"]["swept_K_range"].is_null());
    // The parsed number dumps as 0.15 only if the float's own digits were written; 0.15f widened
    // to a double would show as 0.15000000596046448.
    EXPECT_EQ(parsed["target_k"]["target_K"].dump(), "0.15");
}

// The numbers of an attribute of every element that starts with `element`,
// e.g. every cx="..." of the K marks, in document order.
std::vector<double> Attributes(const std::string& svg, const std::string& element,
                               const std::string& name) {
    std::vector<double> values;
    for (size_t at = svg.find("<" + element); at != std::string::npos;
         at = svg.find("<" + element, at + 1)) {
        const size_t end = svg.find('>', at);
        // The leading space keeps a search for x from stopping at cx. The search may run on into a
        // later element, so a hit counts only if it lies before this tag's closing bracket.
        const size_t attribute = svg.find(" " + name + "=\"", at);
        if (attribute < end) {
            // Skips the space, the name, the equals sign and the opening quote: name length plus
            // 3. strtod then stops by itself at the closing quote.
            values.push_back(std::strtod(svg.c_str() + attribute + name.size() + 3, nullptr));
        }
    }
    return values;
}

// The M axis's tick labels: (value, y of the tick).
std::vector<std::pair<double, double>> MTicks(const std::string& svg) {
    std::vector<std::pair<double, double>> ticks;
    const std::string marker = "class=\"m-tick\">";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        // Searches backwards from the class attribute, so it relies on y being written before
        // class in the same element.
        const size_t y = svg.rfind(" y=\"", at);
        ticks.emplace_back(std::strtod(svg.c_str() + at + marker.size(), nullptr),
                           std::strtod(svg.c_str() + y + 4, nullptr) - 4.5);
    }
    return ticks;
}

// Coils whose K rows follow from M and Lp Ls, as a run's do.
RunResults PlotRun(float Lp, float Ls, std::vector<double> Ms) {
    RunResults r = SmallRun();
    r.firstPass->Lp = Lp;
    r.firstPass->Ls = Ls;
    r.rows.clear();
    float elevation = -1;
    for (double M : Ms) {
        // K = M / sqrt(Lp Ls), worked in 64 bits and then stored in 32. With 31.7 and 2345.6 the
        // root is about 272.68, so M = 19.2 gives K = 0.0704. Since K is M times a constant, one
        // curve can serve both axes.
        r.rows.push_back({elevation, M, Store32(M / std::sqrt(double{Lp} * Ls))});
        elevation += 0.5f;
    }
    return r;
}

TEST(PlotSvg, OneCurveReadsAsKOnTheLeftAndMOnTheRight) {
    RunResults run = PlotRun(31.7f, 2345.6f, {19.2, 18.1, 16.5, 12.25});
    run.rows[2].K = kNaN;  // an undefined K is not marked
    TargetSearch target;
    target.targetK = 0.07f;
    target.crossings = {{-0.123f, 18.9, 0.07f}};
    std::ostringstream out;
    WritePlotSvg(out, SpiralInputs(), run, &target);
    const std::string svg = out.str();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\"", 0), 0u);
    EXPECT_NE(svg.find("flat spiral primary"), std::string::npos);
    EXPECT_NE(svg.find("Primary 6 to 20 in diameter, 8 turns; secondary 4.5 in diameter, 20 in "
                       "high, 200 turns"),
              std::string::npos);
    const std::vector<double> kx = Attributes(svg, "circle class=\"k-point\"", "cx");
    const std::vector<double> ky = Attributes(svg, "circle class=\"k-point\"", "cy");
    ASSERT_EQ(kx.size(), 3u);
    EXPECT_TRUE(Attributes(svg, "rect class=\"m-point\"", "x").empty());
    EXPECT_LT(kx[0], kx[1]);  // elevation grows to the right
    // SVG's y grows downwards, so the higher mark has the smaller cy.
    EXPECT_LT(ky[0], ky[1]);  // the larger K stands higher
    // Read on the M axis, each mark stands at its row's M.
    const auto ticks = MTicks(svg);
    ASSERT_GE(ticks.size(), 2u);
    const auto [m0, y0] = ticks.front();
    const auto [m1, y1] = ticks.back();
    // Row 2 is passed over because its K is undefined and it has no mark; the three marks belong
    // to rows 0, 1 and 3.
    const double rowsM[] = {run.rows[0].M, run.rows[1].M, run.rows[3].M};
    for (size_t i = 0; i < 3; ++i) {
        // Places M on the straight line through the first and last ticks and compares that height
        // with the mark's. This needs two different ticks, hence the check on their number above.
        EXPECT_NEAR(y0 + (rowsM[i] - m0) / (m1 - m0) * (y1 - y0), ky[i], 0.02) << i;
    }
    EXPECT_NE(svg.find("target K = 0.0700"), std::string::npos);
    EXPECT_NE(svg.find(">-0.123 in<"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(PlotSvg, WithoutACouplingMIsDrawnAloneAndNoRowsStillDrawsTheAxes) {
    RunResults undefined = PlotRun(0, 2345.6f, {19.2, 18.1});
    // With Lp = 0 the division in PlotRun gives infinity; the rows are set to NaN, the undefined K
    // this test is about.
    for (CouplingRow& row : undefined.rows) row.K = kNaN;
    std::ostringstream out;
    WritePlotSvg(out, SpiralInputs(), undefined, nullptr);
    EXPECT_EQ(Attributes(out.str(), "rect class=\"m-point\"", "x").size(), 2u);
    EXPECT_EQ(out.str().find("k-point"), std::string::npos);

    // With no rows there is no smallest or largest value to scale the axes by; the search for nan
    // shows that no coordinate was worked out from such an empty range.
    RunResults none;
    std::ostringstream empty;
    WritePlotSvg(empty, SpiralInputs(), none, nullptr);
    EXPECT_NE(empty.str().find("No elevation was swept"), std::string::npos);
    EXPECT_EQ(empty.str().find("nan"), std::string::npos);
}

// Labels of values too large for their decimals in a 64-bit count (past
// 9.2e18 thousandths, where the old count overflowed and was negated) are in
// shortest form, either sign; a non-finite M reads "undefined"; the labels of
// ordinary values keep their decimals.
TEST(PlotSvg, LabelsOfHugeAndUndefinedValuesAreWrittenWhole) {
    RunResults run = PlotRun(31.7f, 2345.6f, {19.2, 18.1, 16.5});
    // 1e16 in is 1e19 thousandths, just past the 64-bit limit; the next row's lowest finite float
    // does the same on the negative side.
    run.rows[0].positionInches = 1e16f;
    run.rows[1].positionInches = -3.4028235e38f;
    // Only M is changed here: each row keeps the K that PlotRun worked out from the earlier M,
    // which is why 0.0704 is still expected below.
    run.rows[1].M = 2e19;
    run.rows[2].M = std::numeric_limits<double>::infinity();
    std::ostringstream out;
    WritePlotSvg(out, SpiralInputs(), run, nullptr);
    const std::string svg = out.str();
    EXPECT_NE(svg.find("<title>1e+16 in: K = "), std::string::npos) << svg;
    EXPECT_NE(svg.find("<title>-3.4028235e+38 in: K = "), std::string::npos);
    EXPECT_NE(svg.find(", M = 2e+19 \xC2\xB5H"), std::string::npos);
    EXPECT_NE(svg.find(", M = undefined \xC2\xB5H"), std::string::npos);
    EXPECT_NE(svg.find(" in: K = 0.0704, M = "), std::string::npos);
    EXPECT_EQ(svg.find("-0.000"), std::string::npos);
}

// A string stream that cannot grow fails quietly and takes no more text; the
// text of a view must be found incomplete before it replaces anything.
TEST(ViewFile, TextCutShortIsAFailureThatKeepsTheEarlierFile) {
    namespace fs = std::filesystem;
    // The process number keeps test processes running at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("tavro-view-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string name = (folder / "plot.svg").string();
    const std::string earlier = "<svg>an earlier run's plot</svg>\n";
    const struct {
        const char* fault;
        std::function<void(std::ostream&)> writeText;
    } kFaults[] = {{"a stream that failed",
                    [](std::ostream& out) {
                        out << "<svg>";
                        // Once badbit is set, later output does nothing and throws nothing, so the
                        // writer returns as if all were well. Only the stream's state tells that
                        // the text is cut.
                        out.setstate(std::ios::badbit);
                        out << "the rest</svg>";
                    }},
                   {"memory that ran out", [](std::ostream& out) {
                        out << "<svg>";
                        // This failure arrives as an exception instead, yet must end in the same
                        // RunTimeError with the same operation and reason.
                        throw std::bad_alloc();
                    }}};
    for (const auto& [fault, writeText] : kFaults) {
        SCOPED_TRACE(fault);
        // The temporary stream closes at the end of this statement, so the earlier text is on disk
        // before ViewFile opens the name. It is written anew for each fault.
        std::ofstream(name, std::ios::binary) << earlier;
        try {
            ViewFile file(name, "the plot");
            file.Open();
            file.Write(writeText);
            ADD_FAILURE() << "the cut text was written";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.operation(), "writing the plot \"" + name + "\"");
            EXPECT_EQ(error.reason(), "not enough memory to make the whole text");
        }
        std::ifstream in(name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
        // One entry means that only the earlier plot is there and no partly written file was left
        // beside it. The ViewFile is already destroyed here, its scope having ended with the try
        // block.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavro::report
