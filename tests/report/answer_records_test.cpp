/*
 * Checks the answer about the tap in its two forms, a console sentence and the "answer" member of
 * the JSON results. Answer() builds one found tap, and the tests vary its target, its crossings
 * and the coil type, which decides the sizes that give the tap's place. Line() and AnswerJson()
 * run the two writers and pick out the part to compare. Clearing the search's turns is what makes
 * a found tap into no tap.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "report/json_view.h"
#include "report/tuning_records.h"

namespace tavro::report {
namespace {

using Json = nlohmann::ordered_json;

// A tap at 10.5549 turns, 23.8317 in across and 5.25 in up, found at
// 123.34 kHz, swept with or without a target.
TapAnswer Answer(std::optional<float> targetK, std::vector<float> crossings) {
    TapAnswer a;
    a.by = TapBy::kInPlace;
    a.tap.search.turns = 10.5549f;
    a.tap.place = {10.5549f, 23.8317f, 5.25f};
    a.FresKilohertz = 123.34f;
    a.coupling = TapCoupling{};
    if (targetK) {
        TargetSearch target;
        target.targetK = *targetK;
        for (const float e : crossings) target.crossings.push_back({e, 100.0, *targetK});
        a.coupling->target = target;
    }
    return a;
}

// WriteAnswer must give two records, an empty one and then the sentence, which is the one
// returned.
std::string Line(const TapAnswer& a, int32_t coilType) {
    RecordCollector records;
    WriteAnswer(records, a, coilType);
    EXPECT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[0], "");
    return records.records.back();
}

TEST(AnswerRecords, SayWhereToTapAndWhereToSetTheSecondary) {
    TapAnswer none = Answer(std::nullopt, {});
    // The place still holds 10.5549 turns, so a writer that went by it would name a tap here.
    none.tap.search.turns.reset();
    none.tankRange = TankRange{1, 0.5f, 60, 26.5f, 3567.25f, std::nullopt};
    TapAnswer wind = none;
    // The tank range stays set in this copy, yet the expected sentence names just the winding: a
    // suggestion takes precedence over the range.
    wind.suggested = SuggestedPrimary{13.557f, 28.3355f, 0, 83.3f};
    TapAnswer windCone = wind;
    windCone.suggested->heightInches = 6.7645f;
    const struct {
        const char* name;
        TapAnswer answer;
        int32_t coilType;
        std::string line;
    } cases[] = {
        {"spiral, the highest of two crossings, its leading zero", Answer(0.12f, {0.25f, 0.0625f}),
         kFlatSpiral,
         " Tap at 10.555 turns (23.832 in across), set the secondary's base at 0.250 in for "
         "K = 0.1200; Fres 123.3 kHz"},
        {"solenoid: its height, a negative elevation", Answer(0.1f, {-1.5f}), kSolenoid,
         " Tap at 10.555 turns (5.250 in up the winding), set the secondary's base at -1.500 in "
         "for K = 0.1000; Fres 123.3 kHz"},
        {"cone: its diameter; no target", Answer(std::nullopt, {}), kInvertedCone,
         " Tap at 10.555 turns (23.832 in across); Fres 123.3 kHz"},
        {"target not reached", Answer(0.3f, {}), kFlatSpiral,
         " Tap at 10.555 turns (23.832 in across); K = 0.3000 is not reached at this tap; "
         "Fres 123.3 kHz"},
        {"nothing tunes: the tanks that do", none, kFlatSpiral,
         " No tap tunes the tank at Fres 123.3 kHz: a tank of 26.500 to 3567.250 nF tunes this "
         "primary."},
        {"nothing tunes: what to wind", wind, kFlatSpiral,
         " No tap tunes the tank at Fres 123.3 kHz: wind 13.557 turns at the same pitch (28.336 "
         "in across)."},
        {"nothing tunes: a cone's both sizes", windCone, kInvertedCone,
         " No tap tunes the tank at Fres 123.3 kHz: wind 13.557 turns at the same pitch (28.336 "
         "in across, 6.765 in high)."},
    };
    // Turns and lengths are shown to three decimals, K to four and kHz to one, so 10.5549 turns
    // read 10.555 and 123.34 kHz reads 123.3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line(c.answer, c.coilType), c.line);
    }
}

Json AnswerJson(const TapAnswer& answer, int32_t coilType) {
    CoilInputs entered;
    entered.coilType = coilType;
    const RunDefaults defaults;
    const RunResults results;
    // WriteResultsJson is given the address of this optional, so it needs a name and must outlive
    // the call.
    const std::optional<TapAnswer> held = answer;
    std::ostringstream text;
    WriteResultsJson(text,
                     {"0", entered, defaults, results, nullptr, nullptr, nullptr, nullptr, &held});
    // The whole document goes through the parser, so malformed text anywhere in it fails the test
    // too.
    return Json::parse(text.str())["answer"];
}

TEST(AnswerJson, NamesThePlaceOfTheTapByTheShapeAndIsNullWhenNothingTunes) {
    // The dump fixes the members' order, which ordered_json keeps, and their digits: 10.5549, not
    // the longer digits of its double. The elevation is 0.25, the higher of the two crossings.
    const Json spiral = AnswerJson(Answer(0.12f, {0.25f, 0.0625f}), kFlatSpiral);
    EXPECT_EQ(spiral.dump(),
              R"({"tap_turns":10.5549,"tap_diameter_in":23.8317,"tap_by":"in place",)"
              R"("elevation_in":0.25,"target_K":0.12,"Fres_kHz":123.34})");
    const Json solenoid = AnswerJson(Answer(std::nullopt, {}), kSolenoid);
    EXPECT_FALSE(solenoid.contains("tap_diameter_in"));
    EXPECT_EQ(solenoid["tap_height_in"], 5.25);
    // Without a target both members stay in the object as null.
    EXPECT_TRUE(solenoid["elevation_in"].is_null() && solenoid["target_K"].is_null());
    const Json cone = AnswerJson(Answer(0.3f, {}), kInvertedCone);
    EXPECT_TRUE(cone.contains("tap_diameter_in") && cone.contains("tap_height_in"));
    // The target is set but has no crossing, so there is no elevation to give.
    EXPECT_TRUE(cone["elevation_in"].is_null());
    TapAnswer none = Answer(0.12f, {});
    // With no turns found the whole member is null, although a target is set.
    none.tap.search.turns.reset();
    EXPECT_TRUE(AnswerJson(none, kFlatSpiral).is_null());
}

}  // namespace
}  // namespace tavro::report
