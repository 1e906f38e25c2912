#include "inductance/primary_tap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/coil_inputs.h"
#include "common/tuning_results.h"
#include "inductance/winding_clearance.h"
#include "support/coil_answers.h"

namespace tavro::inductance {
namespace {

using testing::CoilAnswers;

// The tapped part of a primary is the shorter primary of the same shape, with
// exact binary fractions giving exact lengths; a whole winding keeps its own.
TEST(TappedPrimary, IsTheShorterPrimaryOfTheSameShape) {
    // A tap keeps the share tap / turns of the height and of the growth in diameter, while the
    // inner diameter stays. The 6 to 20 in spiral tapped at 2 of 8 turns ends at 6 + 14 x 2 / 8 =
    // 9.5 in; the cone at 3 of 12 turns ends at 6 + 24 / 4 = 12 in across and 6 / 4 = 1.5 in high.
    const struct {
        const char* name;
        CoilInputs whole;
        float tap;
        CoilInputs expected;
    } cases[] = {
        {"spiral 6-22 in, 8 turns at 4",
         CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200), 4,
         CoilAnswers(kFlatSpiral, 6, 14, 0, 4, 0.25f, 4.5f, 20, 200)},
        {"spiral 6-20 in, 8 turns at 2",
         CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200), 2,
         CoilAnswers(kFlatSpiral, 6, 9.5f, 0, 2, 0.25f, 4.5f, 20, 200)},
        {"cone 6-30 in, 6 in high, 12 turns at 3",
         CoilAnswers(kInvertedCone, 6, 30, 6, 12, 0.25f, 6.5f, 26, 1100), 3,
         CoilAnswers(kInvertedCone, 6, 12, 1.5f, 3, 0.25f, 6.5f, 26, 1100)},
        {"solenoid 12 in, 4 in high, 6 turns at 1.5",
         CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 20, 300), 1.5f,
         CoilAnswers(kSolenoid, 12, 12, 1, 1.5f, 0.25f, 4.5f, 20, 300)},
        {"cone of odd lengths, whole",
         CoilAnswers(kInvertedCone, 6.1f, 29.7f, 5.3f, 11.3f, 0.2f, 6.5f, 26, 1100), 11.3f,
         CoilAnswers(kInvertedCone, 6.1f, 29.7f, 5.3f, 11.3f, 0.2f, 6.5f, 26, 1100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CoilInputs tapped = TappedPrimary(c.whole, c.tap);
        EXPECT_EQ(tapped.coilType, c.expected.coilType);
        // Working and entered dimensions must both be shortened: a solenoid's inductance reads the
        // working ones, a spiral's or a cone's the entered ones.
        EXPECT_EQ(tapped.primaryInnerDiameter, c.expected.primaryInnerDiameter);
        EXPECT_EQ(tapped.primaryOuterDiameter, c.expected.primaryOuterDiameter);
        EXPECT_EQ(tapped.primaryHeight, c.expected.primaryHeight);
        EXPECT_EQ(tapped.primaryTurns, c.expected.primaryTurns);
        EXPECT_EQ(tapped.enteredInnerDiameter, c.expected.enteredInnerDiameter);
        EXPECT_EQ(tapped.enteredOuterDiameter, c.expected.enteredOuterDiameter);
        EXPECT_EQ(tapped.enteredHeight, c.expected.enteredHeight);
        // The tap must leave the wire and the secondary as they were.
        EXPECT_EQ(tapped.primaryWireDiameter, c.expected.primaryWireDiameter);
        EXPECT_EQ(tapped.secondaryDiameter, c.expected.secondaryDiameter);
        EXPECT_EQ(tapped.secondaryTurns, c.expected.secondaryTurns);

        // This takes the primary already shortened, whose last turn ends at the tap, so its outer
        // diameter and height give the place.
        const TapPlace place = PlaceOfTap(tapped);
        EXPECT_EQ(place.turns, c.tap);
        EXPECT_EQ(place.diameterInches, c.expected.primaryOuterDiameter);
        EXPECT_EQ(place.heightInches, c.expected.primaryHeight);
    }
}

// The loops' Lp of a tapped primary is that of the shorter primary itself:
// its loops stand where the whole primary's first turns stand.
TEST(LoopsPrimaryInductance, OfATapIsThatOfTheShorterPrimary) {
    const CoilInputs whole = CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200);
    const CoilInputs shorter = CoilAnswers(kFlatSpiral, 6, 14, 0, 4, 0.25f, 4.5f, 20, 200);
    // Exact equality holds here because the tapped outer diameter, 6 + 16 x 4 / 8 = 14 in, has no
    // rounding error.
    EXPECT_EQ(LoopsPrimaryInductance(TappedPrimary(whole, 4)), LoopsPrimaryInductance(shorter));
    // Without this the equality above would also hold for an inductance that ignored the size of
    // the primary.
    EXPECT_LT(LoopsPrimaryInductance(shorter), LoopsPrimaryInductance(whole));
}

// The running sums give every tap the loops' Lp of that shorter primary
// summed whole, at whole and partial taps of each shape: the same loops but
// for the shorter primary's 32-bit lengths, which stand its loops up to 6e-8
// of their size from the whole winding's (the sums' order moves only the last
// bits). The whole tap is the whole winding's own Lp to those bits.
TEST(TapLoopsInductance, IsTheLoopsLpOfEachTappedPrimary) {
    const struct {
        const char* name;
        CoilInputs whole;
    } cases[] = {
        {"spiral 6-22 in, 8 turns", CoilAnswers(kFlatSpiral, 6, 22, 0, 8, 0.25f, 4.5f, 20, 200)},
        {"cone 6-30 in, 11.3 turns",
         CoilAnswers(kInvertedCone, 6, 30, 5.3f, 11.3f, 0.2f, 6.5f, 26, 1100)},
        {"solenoid 12 in, 6.5 turns",
         CoilAnswers(kSolenoid, 12, 12, 4, 6.5f, 0.25f, 4.5f, 20, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TapLoopsInductance loops(c.whole);
        for (const float tap : {0.04f, 0.5f, 1.0f, 2.75f, 4.0f, 6.0f, c.whole.primaryTurns}) {
            SCOPED_TRACE(tap);
            const double expected = LoopsPrimaryInductance(TappedPrimary(c.whole, tap));
            EXPECT_NEAR(loops(tap) / expected - 1.0, 0.0, 2e-8);
        }
        EXPECT_NEAR(loops(c.whole.primaryTurns) / LoopsPrimaryInductance(c.whole) - 1.0, 0.0,
                    1e-14);
    }
    EXPECT_EQ(TapLoopsInductance(cases[0].whole).PairCount(), 8 * 7 / 2);
}

// The search on inductances of a known shape, one turn to ten.
TEST(FindTap, FindsTheFirstCrossingAndSaysHowTheInductanceRuns) {
    auto rising = [](float t) { return 2.0 * double{t} * t; };  // 2 .. 200 uH
    // A step up at 4 turns, from 32 to 40 uH.
    auto stepped = [](float t) { return 2.0 * double{t} * t + (t < 4.0f ? 0.0 : 8.0); };
    // A dip at 5 turns from 50 back to 30 uH: 40 uH is met three times.
    auto dipping = [](float t) { return 2.0 * double{t} * t - (t < 5.0f ? 0.0 : 20.0); };
    // Flat at 18 uH from 3 to 6 turns: equal neighbours do not fall.
    auto flat = [](float t) {
        return t <= 3.0f ? 2.0 * double{t} * t : 18.0 + 10.0 * std::max(0.0, double{t} - 6.0);
    };
    // 36 uH -+ share x 36 on either side of 4 turns: a step when the nearer
    // side misses the target by more than 1e-5 of it.
    auto across = [](double share) {
        return [share](float t) { return 36.0 + (t < 4.0f ? -share : share) * 36.0; };
    };
    const struct {
        const char* name;
        std::function<double(float)> inductance;
        double target;
        std::optional<double> turns;
        bool monotonic;
        int32_t crossings;
        bool atStep;
    } cases[] = {
        {"rising, 50 uH", rising, 50.0, 5.0, true, 1, false},
        {"rising, 100.5 uH", rising, 100.5, std::sqrt(50.25), true, 1, false},
        {"rising, at the whole winding", rising, 200.0, 10.0, true, 1, false},
        {"rising, at the shortest tap", rising, 2.0, 1.0, true, 1, false},
        {"rising, above the whole winding", rising, 200.5, std::nullopt, true, 0, false},
        {"rising, below the shortest tap", rising, 1.5, std::nullopt, true, 0, false},
        {"step across the target", stepped, 36.0, 4.0, true, 1, true},
        {"dip: the fewest turns", dipping, 40.0, std::sqrt(20.0), false, 3, false},
        {"flat stretch", flat, 50.0, 9.2, true, 1, false},
        {"jump of 0.99e-5 each side", across(0.99e-5), 36.0, 4.0, true, 1, false},
        {"jump of 1.01e-5 each side", across(1.01e-5), 36.0, 4.0, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TapSearch search = FindTap(c.inductance, c.target, 1.0f, 10.0f, 64);
        ASSERT_EQ(search.turns.has_value(), c.turns.has_value());
        if (c.turns) {
            EXPECT_NEAR(*search.turns, *c.turns, 1e-6);
        }
        EXPECT_EQ(search.monotonic, c.monotonic);
        EXPECT_EQ(search.crossings, c.crossings);
        EXPECT_EQ(search.atStep, c.atStep);
    }
}

// The bisection ends between neighbouring 32-bit counts and keeps the nearer.
TEST(FindTap, EndsOnTheNearerOfTwoNeighbouringCounts) {
    auto linear = [](float t) { return double{t}; };
    const float below = 3.0f;
    const float above = std::nextafter(below, 4.0f);
    // The target sits three quarters of the way across a gap of 2^-22, about 2.4e-7, where no
    // 32-bit count exists. It is a quarter of the gap from the upper neighbour and three quarters
    // from the lower.
    const double nearAbove = below + 0.75 * (double{above} - below);
    const TapSearch search = FindTap(linear, nearAbove, 1.0f, 10.0f, 7);
    ASSERT_TRUE(search.turns.has_value());
    EXPECT_EQ(*search.turns, above);
}

// The example cone puts its 6.5 in secondary on the 6 in inner turn: the
// cone's radius reaches 3.25 in at 6 x 0.25 / 12 = 0.125 in, which the
// secondary spans from -2 in up to 0.125 in (5 of the 9 rows of -2 to 2 in
// steps of 0.5).
TEST(WindingsIntersect, WhereTheSecondarysRadiusReachesThePrimarys) {
    // The coil comes in by value, so one coil can serve several rows with different elevations.
    auto answers = [](CoilInputs c, float first, float last) {
        c.firstElevation = first;
        c.lastElevation = last;
        return c;
    };
    const CoilInputs cone = CoilAnswers(kInvertedCone, 6, 30, 6, 12, 0.25f, 6.5f, 26, 1100);
    const CoilInputs spiral = CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    const CoilInputs wideSpiral = CoilAnswers(kFlatSpiral, 4, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    const CoilInputs solenoid = CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 20, 300);
    const CoilInputs tightSolenoid = CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 12, 20, 300);
    // With its base at -26 in, the 26 in secondary just reaches the cone's foot at 0, so a run
    // from -40 to -20 meets it from -26 on, and one ending at -30 stays 4 in short. The wide
    // secondary over the 4 in high solenoid still touches with its base at 4 in, so a run from 3
    // to 10 gives 3 to 4.
    const struct {
        const char* name;
        CoilInputs answers;
        // The part of the run's elevations at which the windings meet, lower end first even when
        // the run descends.
        std::optional<ElevationRange> expected;
    } cases[] = {
        {"example cone", answers(cone, -2, 2), ElevationRange{-2, 0.125f}},
        {"example cone, descending", answers(cone, 2, -2), ElevationRange{-2, 0.125f}},
        {"cone, secondary above the reach", answers(cone, 0.5f, 2), std::nullopt},
        {"cone, secondary far below", answers(cone, -40, -30), std::nullopt},
        {"cone, secondary below, reaching in", answers(cone, -40, -20), ElevationRange{-26, -20}},
        {"example spiral: secondary inside", answers(spiral, 0, 10), std::nullopt},
        {"spiral within the secondary's radius", answers(wideSpiral, -5, 10),
         ElevationRange{-5, 0}},
        {"example solenoid: secondary inside", answers(solenoid, 4, -2), std::nullopt},
        {"solenoid as wide as the secondary", answers(tightSolenoid, 3, 10), ElevationRange{3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ElevationRange> range = WindingsIntersect(c.answers);
        ASSERT_EQ(range.has_value(), c.expected.has_value());
        if (!range) continue;
        // Exact comparison works because the limits, 0.125 in among them, are exact binary
        // fractions.
        EXPECT_EQ(range->firstInches, c.expected->firstInches);
        EXPECT_EQ(range->lastInches, c.expected->lastInches);
    }
}

}  // namespace
}  // namespace tavro::inductance
