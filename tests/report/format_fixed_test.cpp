/*
 * Pins down how FormatFixed turns a 32-bit or 64-bit real into a right-aligned field of a given
 * width and number of decimals. One table covers rounding, signs, the zero before the point,
 * significant digits and overflow; two further tests cover values that are not finite and the ends
 * of the floating-point range. What does not fit, or is not finite, fills the whole field with
 * asterisks and raises no error.
 */
#include "report/format_fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tavro::report {
namespace {

// V32 or V64 in `value` matters as much as the number: it decides how many significant digits are
// shown, seven or sixteen. 12345.678 with three decimals gives 12345.680 from the first and
// 12345.678 from the second.
struct FixedCase {
    const char* name;
    Value value;
    int width;
    int decimals;
    const char* expected;
};

TEST(FormatFixed, RendersTheReportsNumberShapes) {
    // Rounding works on the stored value: 0.125 is exact in binary and goes away from zero to .13,
    // while 1.15f is stored slightly below 1.15 and gives 1.1. The width is tested after rounding:
    // 9.96 with one decimal becomes 10.0, which fills four characters and overflows three.
    const FixedCase cases[] = {
        {"half below one, no leading zero", V32(0.5f), 10, 3, "      .500"},
        {"negative below one", V32(-0.25f), 10, 3, "     -.250"},
        {"zero with decimals", V32(0.0f), 10, 3, "      .000"},
        {"zero in a narrow field", V32(0.0f), 6, 1, "    .0"},
        {"no decimals rounds up, keeps the point", V32(23.7f), 8, 0, "     24."},
        {"no decimals, zero whole part shows 0.", V32(0.3f), 8, 0, "      0."},
        {"no decimals, rounds up to one", V32(0.7f), 8, 0, "      1."},
        {"exact half goes away from zero", V64(0.125), 6, 2, "   .13"},
        {"negative exact half goes away from zero", V64(-0.125), 6, 2, "  -.13"},
        {"stored value below the half", V32(1.15f), 6, 1, "   1.1"},
        {"rounds to zero, sign dropped", V32(-0.0004f), 6, 3, "  .000"},
        {"tiny value rounds up into the last decimal", V32(0.0006f), 6, 3, "  .001"},
        {"carry out of all nines fills the field", V32(9.96f), 4, 1, "10.0"},
        {"carry out of all nines, one too wide", V32(9.96f), 3, 1, "***"},
        {"32-bit keeps seven significant digits", V32(12345.678f), 12, 3, "   12345.680"},
        {"64-bit shows all eight digits", V64(12345.678), 12, 3, "   12345.678"},
        {"a million with one decimal is too wide", V32(1000000.0f), 8, 1, "********"},
        {"seven whole digits still fit ten", V32(9999999.0f), 10, 2, "9999999.00"},
        {"ten million does not fit ten", V32(10000000.0f), 10, 2, "**********"},
        {"M/K row position", V32(0.0f), 16, 3, "            .000"},
        {"M/K row M", V64(12.5), 16, 3, "          12.500"},
        {"M/K row K", V32(0.05f), 16, 4, "           .0500"},
        {"Zsec whole number", V32(46.4f), 8, 0, "     46."},
        {"Ctoroid first column", V64(0.0), 6, 1, "    .0"},
        {"Ctoroid second column", V64(5.0), 8, 1, "     5.0"},
        {"range message argument", V32(2.56f), 16, 8, "      2.56000000"},
        {"negative zero has no sign", V64(-0.0), 6, 2, "   .00"},
        {"far below the last decimal", V64(1e-300), 8, 3, "    .000"},
        {"far below the last decimal, no decimals", V64(-1e-30), 4, 0, "  0."},
        {"64-bit keeps sixteen significant digits", V64(123456789012345678.0), 24, 1,
         "    123456789012345700.0"},
        {"eight decimals of a small number", V32(0.00000035f), 16, 8, "       .00000035"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison covers the padding too, so a right number in a wrong column fails.
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected);
    }
}

TEST(FormatFixed, NonFiniteValuesFillTheFieldWithAsterisks) {
    EXPECT_EQ(FormatFixed(V64(std::numeric_limits<double>::quiet_NaN()), 8, 2), "********");
    EXPECT_EQ(FormatFixed(V32(std::numeric_limits<float>::infinity()), 6, 1), "******");
    EXPECT_EQ(FormatFixed(V64(-std::numeric_limits<double>::infinity()), 10, 0), "**********");
}

TEST(FormatFixed, ExtremeMagnitudesDoNotBreakTheRenderer) {
    // The largest double has 309 digits before the point, far more than the field holds; the
    // smallest positive one rounds to zero and still shows its eight decimals.
    EXPECT_EQ(FormatFixed(V64(std::numeric_limits<double>::max()), 16, 8), std::string(16, '*'));
    EXPECT_EQ(FormatFixed(V64(std::numeric_limits<double>::denorm_min()), 16, 8),
              "       .00000000");
    EXPECT_EQ(FormatFixed(V32(std::numeric_limits<float>::lowest()), 16, 2), std::string(16, '*'));
}

}  // namespace
}  // namespace tavro::report
