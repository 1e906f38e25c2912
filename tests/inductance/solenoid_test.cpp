/*
 * Checks the solenoid inductance formula from its parts up to the figures a report prints: the
 * magnetic constant, the range-checked functions SolenoidF1 and SolenoidF2, and SolenoidInductance
 * for coils longer and shorter than their diameter. Dimensions go in as inches and results come
 * out in microhenries. A caller passes a pointer to an OutOfRangeArguments list, and an argument
 * outside 0 to 1 is appended there while the calculation carries on. The list keeps growing across
 * calls, so tests that count its entries start with a new one.
 */
#include "inductance/solenoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "report/first_pass_records.h"
#include "support/printed.h"

namespace tavro::inductance {
namespace {

using testing::Printed;

TEST(SolenoidConstants, Mu0IsOneStepAboveTheNearestFloatToFourPiTimesTenToTheMinusSeven) {
    const double fourPiE7 = 4.0 * 3.14159265358979323846 * 1e-7;
    EXPECT_NEAR(kMu0HenriesPerMetre32, fourPiE7, 1e-13);
    // Stepping towards 1 moves up by exactly one representable float, so this comparison and the
    // next fix the constant to its last bit.
    EXPECT_EQ(kMu0HenriesPerMetre32, std::nextafter(static_cast<float>(fourPiE7), 1.0f));
    EXPECT_EQ(kMu0HenriesPerMetre32, 1.2566371e-6f);
}

struct SolenoidCase {
    const char* name;
    float diameterInches;
    float heightInches;
    float turns;
    const char* printed;  // microhenries, as the report shows them
};

// Results the report shows to the last digit (the secondaries and the solenoid
// primary of the transcript runs among them).
TEST(SolenoidInductance, PrintsTheReportedValues) {
    // The last three rows straddle diameter = length, where the formula changes branch, and must
    // print the same two decimals.
    const SolenoidCase cases[] = {
        {"secondary 4.5 x 20 in, 200 turns", 4.5f, 20.0f, 200.0f, "924.72"},
        {"secondary 4.5 x 20 in, 300 turns", 4.5f, 20.0f, 300.0f, "2080.61"},
        {"secondary 6.5 x 26 in, 1100 turns", 6.5f, 26.0f, 1100.0f, "44443.57"},
        {"short primary 12 x 4 in, 6 turns", 12.0f, 4.0f, 6.0f, "13.94"},
        {"length equal to diameter", 4.0f, 4.0f, 10.0f, "6.90"},
        {"diameter just below the length", 3.9999f, 4.0f, 10.0f, "6.90"},
        {"diameter just above the length", 4.0001f, 4.0f, 10.0f, "6.90"},
    };
    for (const SolenoidCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutOfRangeArguments outOfRange;
        EXPECT_EQ(
            Printed(SolenoidInductance(c.diameterInches, c.heightInches, c.turns, &outOfRange)),
            c.printed);
        EXPECT_TRUE(outOfRange.empty());
    }
}

// Cross-checks against the handbook values, to three significant digits.
TEST(SolenoidInductance, AgreesWithHandbookValues) {
    struct Approximate {
        const char* name;
        float diameterInches, heightInches, turns;
        double microhenries;
    };
    // The first two coils are longer than their diameter and the last two shorter, so both
    // branches are covered. For the first, x = (4 / 20)^2 = 0.04.
    const Approximate cases[] = {
        {"long coil, x = 0.04", 4.0f, 20.0f, 1000.0f, 1.85e4},
        {"long coil 6.5 x 26 in", 6.5f, 26.0f, 1100.0f, 4.44e4},
        {"short coil 12 x 8 in", 12.0f, 8.0f, 10.0f, 26.9},
        {"short coil 10 x 5 in", 10.0f, 5.0f, 20.0f, 105.0},
    };
    for (const Approximate& c : cases) {
        SCOPED_TRACE(c.name);
        OutOfRangeArguments outOfRange;
        const float L = SolenoidInductance(c.diameterInches, c.heightInches, c.turns, &outOfRange);
        EXPECT_NEAR(L, c.microhenries, c.microhenries * 0.005);
    }
}

TEST(SolenoidInductance, BranchesMeetWithoutAStep) {
    OutOfRangeArguments outOfRange;
    const float atEqual = SolenoidInductance(4.0f, 4.0f, 10.0f, &outOfRange);
    const float belowLong = SolenoidInductance(3.9999f, 4.0f, 10.0f, &outOfRange);   // long branch
    const float aboveShort = SolenoidInductance(4.0001f, 4.0f, 10.0f, &outOfRange);  // short branch
    EXPECT_LT(belowLong, atEqual);
    EXPECT_GT(aboveShort, atEqual);
    // The diameters differ by 0.0002 in 4, or 5e-5. Inductance grows at most as the diameter
    // squared, so the coil itself accounts for under 1e-4 of 6.90, or 0.0007 uH; a larger gap
    // would be a step between the branches.
    EXPECT_NEAR(aboveShort - belowLong, 0.0f, 1e-3f);
}

TEST(SolenoidInductance, FractionalTurnsAreNotRounded) {
    OutOfRangeArguments outOfRange;
    const float ten = SolenoidInductance(12.0f, 8.0f, 10.0f, &outOfRange);
    const float tenAndAHalf = SolenoidInductance(12.0f, 8.0f, 10.5f, &outOfRange);
    // Inductance goes with the square of the turns: 110.25 / 100 = 1.1025. Turns cut to 10 would
    // give 1, and turns rounded to 11 would give 1.21.
    EXPECT_NEAR(tenAndAHalf / ten, 10.5 * 10.5 / 100.0, 1e-6);
}

TEST(SolenoidInductance, ZeroDiameterOrZeroTurnsGiveZero) {
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(SolenoidInductance(0.0f, 20.0f, 100.0f, &outOfRange), 0.0f);
    // Zero turns are tried on a coil longer than its diameter and on a shorter one, so both
    // branches must give exactly 0.
    EXPECT_EQ(SolenoidInductance(4.5f, 20.0f, 0.0f, &outOfRange), 0.0f);
    EXPECT_EQ(SolenoidInductance(12.0f, 4.0f, 0.0f, &outOfRange), 0.0f);
    EXPECT_TRUE(outOfRange.empty());
}

TEST(SolenoidInductance, ZeroLengthIsNotANumberYouCouldPrint) {
    OutOfRangeArguments outOfRange;
    EXPECT_FALSE(std::isfinite(SolenoidInductance(4.0f, 0.0f, 10.0f, &outOfRange)));
}

// A negative diameter whose magnitude exceeds the length runs the long-coil
// branch with x = (D/H)^2 = 2.56: one out-of-range argument, and the formula goes on
// with that x. The 32-bit x is 2.5599997..., which shows as 2.56000000 since a
// 32-bit value shows at most seven significant digits.
TEST(SolenoidInductance, NegativeDiameterReportsTheIllegalArgumentOnce) {
    OutOfRangeArguments outOfRange;
    const float L = SolenoidInductance(-8.0f, 5.0f, 10.0f, &outOfRange);
    // ASSERT ends the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(outOfRange.size(), 1u);
    EXPECT_EQ(report::IllegalValueRecord(outOfRange[0]), " Illegal value for x:      2.56000000");
    EXPECT_NEAR(L, 62.2f, 0.05f);
}

TEST(SolenoidF1, KnownValuesAtTheEndsOfItsRange) {
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(SolenoidF1(0.0f, &outOfRange), 1.0f);
    // The coefficients are rounded to 32 bits first, then summed as doubles because 1.0 is one,
    // and the quotient is rounded once at the end. Exact equality depends on that order; dropping
    // the f suffixes could change the last bit.
    EXPECT_EQ(SolenoidF1(1.0f, &outOfRange),
              static_cast<float>((1.0 + 0.383901f + 0.017108f) / (1.0 + 0.258952f)));
    EXPECT_NEAR(SolenoidF1(0.5f, &outOfRange),
                (1 + 0.383901 / 2 + 0.017108 / 4) / (1 + 0.258952 / 2), 1e-7);
    EXPECT_TRUE(outOfRange.empty());
}

TEST(SolenoidF2, KnownValuesAtTheEndsOfItsRange) {
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(SolenoidF2(0.0f, &outOfRange), 0.0f);
    // The sum is 0.09507, where neighbouring floats lie about 7.5e-9 apart, so the tolerance
    // allows roughly one step.
    EXPECT_NEAR(SolenoidF2(1.0f, &outOfRange), 0.093842 + 0.002029 - 0.000801, 1e-8);
    EXPECT_TRUE(outOfRange.empty());
}

// Outside 0..1 both functions note the argument, whose console record shows
// it, and evaluate anyway.
TEST(SolenoidRangeCheck, NotesTheArgumentAndStillEvaluates) {
    struct RangeCase {
        const char* name;
        float x;
        const char* record;
    };
    const RangeCase cases[] = {
        {"negative", -0.5f, " Illegal value for x:      -.50000000"},
        {"above one", 1.5f, " Illegal value for x:      1.50000000"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(),
         " Illegal value for x:****************"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutOfRangeArguments outOfRange;
        const float f1 = SolenoidF1(c.x, &outOfRange);
        const float f2 = SolenoidF2(c.x, &outOfRange);
        // Both functions share the list, so one noted argument from each makes two.
        ASSERT_EQ(outOfRange.size(), 2u);
        for (const float x : outOfRange) EXPECT_EQ(report::IllegalValueRecord(x), c.record);
        // NaN results are left out because EXPECT_NEAR fails on them. For x = 1.5 the expected F1
        // is 1.6143 / 1.3884, about 1.1627.
        if (!std::isnan(c.x)) {
            const double x = c.x;
            EXPECT_NEAR(f1, (1 + 0.383901 * x + 0.017108 * x * x) / (1 + 0.258952 * x), 1e-6);
            EXPECT_NEAR(f2, 0.093842 * x + 0.002029 * x * x - 0.000801 * x * x * x, 1e-7);
        }
    }
}

}  // namespace
}  // namespace tavro::inductance
