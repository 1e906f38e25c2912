/*
 * Checks that a float or a double becomes the shortest decimal text that still reads back to the
 * stored value. A table pins chosen texts, among them the choice between plain and exponent form.
 * A second test then compares ShortestDecimal with detail::ShortestDecimalByPrintf over random bit
 * patterns and parses the texts back at their own width.
 */
#include "report/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace tavro::report {
namespace {

TEST(ShortestDecimal, WritesTheFewestDigitsOfTheStoredWidth) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The shorter form wins and a tie goes to plain: 0.0001 takes six characters against five for
    // 1e-04, so the exponent form is used, while 0.001 and 1e-03 both take five and the plain form
    // stays. The argument's type selects the width, hence the f suffixes.
    const Case cases[] = {
        {"float tenth is not the double's digits", ShortestDecimal(0.1f), "0.1"},
        {"double tenth", ShortestDecimal(0.1), "0.1"},
        {"float tenth widened to double keeps every digit", ShortestDecimal(double{0.1f}),
         "0.10000000149011612"},
        {"0.1f + 0.2f", ShortestDecimal(0.1f + 0.2f), "0.3"},
        {"third of a float", ShortestDecimal(1.0f / 3.0f), "0.33333334"},
        {"third of a double", ShortestDecimal(1.0 / 3.0), "0.3333333333333333"},
        {"whole number has no point", ShortestDecimal(20.0f), "20"},
        {"negative", ShortestDecimal(-0.5f), "-0.5"},
        {"zero", ShortestDecimal(0.0f), "0"},
        {"negative zero keeps its sign", ShortestDecimal(-0.0), "-0"},
        {"plain while no longer than the exponent form", ShortestDecimal(123000.0), "123000"},
        {"exponent form when shorter", ShortestDecimal(1e20f), "1e+20"},
        {"small value in exponent form", ShortestDecimal(1e-5f), "1e-05"},
        {"exponent form one shorter", ShortestDecimal(0.0001), "1e-04"},
        {"plain when as short", ShortestDecimal(0.001), "0.001"},
        {"large whole float keeps its exact digits", ShortestDecimal(156122512.0f), "156122512"},
        {"largest float", ShortestDecimal(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {"smallest subnormal double", ShortestDecimal(std::numeric_limits<double>::denorm_min()),
         "5e-324"},
        {"not a number has no decimal", ShortestDecimal(std::nan("")), "nan"},
        {"minus infinity", ShortestDecimal(-std::numeric_limits<float>::infinity()), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
        EXPECT_EQ(c.text.find(','), std::string::npos);
    }
}

// The printf fallback (the only path where the C++ library lacks
// floating-point to_chars) must give the same text, and both must read back
// to the same bits, over values of every magnitude.
TEST(ShortestDecimal, FallbackMatchesAndEveryTextReadsBackToTheSameBits) {
    // The fixed seed makes each run draw the same values, so a failure can be repeated.
    std::mt19937_64 random(12);
    for (int i = 0; i < 20000; ++i) {
        // The cast keeps the low 32 bits of the draw, which cover sign, exponent and fraction of a
        // float alike.
        const auto floatBits = static_cast<uint32_t>(random());
        const float f = std::bit_cast<float>(floatBits);
        // Infinities and NaNs are skipped, since their texts are words and a NaN's bits need not
        // survive the round trip.
        if (std::isfinite(f)) {
            const std::string text = ShortestDecimal(f);
            ASSERT_EQ(detail::ShortestDecimalByPrintf(f), text) << floatBits;
            // Comparing bits instead of values also tells -0 from 0, which compare equal as
            // floats.
            ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)), floatBits)
                << text;
        }
        const uint64_t doubleBits = random();
        const double d = std::bit_cast<double>(doubleBits);
        if (std::isfinite(d)) {
            const std::string text = ShortestDecimal(d);
            ASSERT_EQ(detail::ShortestDecimalByPrintf(d), text) << doubleBits;
            ASSERT_EQ(std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)), doubleBits)
                << text;
        }
    }
    // Values of the sizes a coil run gives, where the digits are at stake.
    for (float f : {0.1f, 2.54f, 19.2f, 0.0179f, 1e-7f, 12345.678f, 0.05f}) {
        EXPECT_EQ(detail::ShortestDecimalByPrintf(f), ShortestDecimal(f));
    }
}

}  // namespace
}  // namespace tavro::report
