// The JSON document's values: each number written at the width of its type,
// and the layout.
#include "report/json_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace tavro::report {
namespace {

// What cannot go in does not compile: another width of count or real, or a
// pointer turning into a bool.
static_assert(std::is_constructible_v<Json, float>);
static_assert(std::is_constructible_v<Json, double>);
static_assert(std::is_constructible_v<Json, int32_t>);
static_assert(std::is_constructible_v<Json, bool>);
// A count of 2^31 or more does not fit the 32-bit integer a Json takes, so the caller has to
// convert it in plain sight or the build stops.
static_assert(!std::is_constructible_v<Json, uint32_t>);
static_assert(!std::is_constructible_v<Json, int64_t>);
static_assert(!std::is_constructible_v<Json, uint64_t>);
static_assert(!std::is_constructible_v<Json, size_t>);
static_assert(!std::is_constructible_v<Json, long double>);
// Without a constraint a char would promote to int and be written as a number.
static_assert(!std::is_constructible_v<Json, char>);
static_assert(!std::is_constructible_v<Json, const int32_t*>);
// The ban has to hold inside a braced member as well, where the value is converted as the member
// is built.
static_assert(!std::is_constructible_v<Json::Member, const char*, uint32_t>);

// Arguments convert to Json at the call, so their own type picks the constructor and with it the
// width of the number.
std::string Text(const Json& value) {
    std::ostringstream out;
    value.Write(out);
    return out.str();
}

// JSON has no text for NaN or infinity, so both become null. 1e-45f is the smallest positive
// 32-bit value, really about 1.4e-45, and one digit is enough to tell it from its neighbours. The
// lowest int32_t is written as a difference because 2147483648 does not fit an int.
TEST(JsonValue, EachNumberInTheShortestTextOfItsOwnWidth) {
    const float k = 0.09490204f;
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {Text(k), "0.09490204"},
        {Text(double{k}), "0.09490203857421875"},  // the float's exact double
        {Text(0.1), "0.1"},
        {Text(JsonNumber(1.0 / 3.0)), "0.3333333333333333"},
        {Text(int32_t{-2147483647 - 1}), "-2147483648"},
        {Text(0), "0"},
        {Text(std::numeric_limits<float>::quiet_NaN()), "null"},
        {Text(-std::numeric_limits<double>::infinity()), "null"},
        {Text(1e-45f), "1e-45"},
        {Text(true), "true"},
        {Text(nullptr), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(JsonValue, ObjectsKeepTheirOrderAndAMemberReplacedStaysInPlace) {
    Json object{{"b", 1}, {"a", JsonNumber(2.5f)}};
    object["c"] = Json::array();
    // The member b began as the number 1; its new text must not move it behind a or c.
    object["b"] = "x";
    object["c"].push_back(Json{});
    object["c"].push_back(Json{{"d", false}});
    object["e"] = Json::array();
    // A default Json is null, and the first push_back makes it an array.
    Json list;
    list.push_back(3);
    // back() gives a reference, so the assignment replaces the 3, type and all.
    list.back() = "tab\there";
    object["f"] = std::move(list);
    // Two spaces a level, an empty array on one line, and no line break after the last brace.
    EXPECT_EQ(Text(object),
              "{\n"
              "  \"b\": \"x\",\n"
              "  \"a\": 2.5,\n"
              "  \"c\": [\n"
              "    null,\n"
              "    {\n"
              "      \"d\": false\n"
              "    }\n"
              "  ],\n"
              "  \"e\": [],\n"
              "  \"f\": [\n"
              "    \"tab\\there\"\n"
              "  ]\n"
              "}");
    EXPECT_EQ(Text(Json{}), "null");
}

TEST(JsonValue, TextsAreEscapedAndInvalidUtf8Replaced) {
    EXPECT_EQ(Text(Json("a \"b\" \\ \x01")), "\"a \\\"b\\\" \\\\ \\u0001\"");
    EXPECT_EQ(Text(Json(std::string("caf\xc3\xa9"))), "\"caf\xc3\xa9\"");
    // The byte ff cannot occur in UTF-8, so U+FFFD (ef bf bd) takes its place, while the valid
    // two-byte letter above passes unchanged.
    EXPECT_EQ(Text(Json(std::string("x\xff"))), "\"x\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace tavro::report
