#include "resonator/toroid_capacitance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "common/run_results.h"
#include "resonator/toroid_table.h"

namespace tavro::resonator {
namespace {

constexpr double kEpsilon0PfPerCm = 8.8541878128e-2;
constexpr double kPi = 3.14159265358979323846;

struct TorusCase {
    double outsideInches;
    double circleInches;
    double picofarads;
};

double Exact(const TorusCase& c) {
    const std::optional<double> pf = IsolatedTorusCapacitance(c.outsideInches, c.circleInches);
    EXPECT_TRUE(pf.has_value());
    return pf.value_or(std::numeric_limits<double>::quiet_NaN());
}

TEST(IsolatedTorusCapacitance, MatchesPublishedExactValuesWithinATenthOfAPerCent) {
    const TorusCase published[] = {
        {6, 1, 6.14}, {8, 2, 8.74}, {20, 4, 21.07}, {24, 6, 26.21}, {20, 2, 18.83},
    };
    for (const TorusCase& c : published) {
        SCOPED_TRACE(testing::Message() << c.outsideInches << " x " << c.circleInches << " in");
        EXPECT_NEAR(Exact(c) / c.picofarads, 1.0, 2e-3);
    }
}

// The series by integral representations of the Legendre functions
// (torus_reference.py), a method that shares nothing with the recurrences.
TEST(IsolatedTorusCapacitance, AgreesWithTheQuadratureOfTheSameSeries) {
    const TorusCase reference[] = {
        {6, 1, 6.13772343049934},
        {8, 2, 8.73775982078881},
        {20, 4, 21.0698470650755},
        {24, 6, 26.2132794623664},
        {20, 2, 18.8319036588139},
        {4.002, 1, 4.37070905886773},     // nearly a horn, R / a = 1.002
        {20.02, 0.02, 9.87913008367761},  // a thin ring, R / a = 1000
    };
    for (const TorusCase& c : reference) {
        SCOPED_TRACE(testing::Message() << c.outsideInches << " x " << c.circleInches << " in");
        EXPECT_NEAR(Exact(c) / c.picofarads, 1.0, 1e-12);
    }
}

// Closing the hole (R -> a), the torus tends to the horn torus,
// C = 16 e0 a int_0^inf K0(s) / I0(s) ds (the integral by
// torus_reference.py); the gap shrinks as about 0.4 (R / a - 1).
TEST(IsolatedTorusCapacitance, TendsToTheHornTorusAsTheHoleCloses) {
    constexpr double kHornIntegral = 1.36767686196721;
    const double tubeRadiusInches = 1.0;
    const double outsideInches = 2.0 * tubeRadiusInches * (2.0 + 1e-6);  // R / a = 1 + 1e-6
    const double horn = 16.0 * kEpsilon0PfPerCm * tubeRadiusInches * 2.54 * kHornIntegral;
    EXPECT_NEAR(Exact({outsideInches, 2.0 * tubeRadiusInches, 0}) / horn, 1.0, 2e-6);
}

// A thin ring tends to 4 pi^2 e0 R / ln(8 R / a), R the centre circle's
// radius and a the tube's.
TEST(IsolatedTorusCapacitance, TendsToTheThinRingLimit) {
    const double radiusInches = 10.0;
    const double tubeInches = 1e-4;
    const double ring = 4.0 * kPi * kPi * kEpsilon0PfPerCm * radiusInches * 2.54 /
                        std::log(8.0 * radiusInches / tubeInches);
    EXPECT_NEAR(Exact({2.0 * (radiusInches + tubeInches), 2.0 * tubeInches, 0}) / ring, 1.0, 1e-9);
}

TEST(IsolatedTorusCapacitance, HasNoValueWithoutAHoleOrForBadLengths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TorusCase none[] = {
        {8, 4, 0},  // horn torus: the hole just closed
        {8, 5, 0},  // spindle: no hole
        {8, 8, 0},   {8, 9, 0},   {8, 0, 0},   {8, -1, 0},        {-8, 1, 0},
        {nan, 1, 0}, {8, nan, 0}, {inf, 1, 0}, {8, 4 - 1e-12, 0},  // a hole too nearly closed for
                                                                   // the series
    };
    for (const TorusCase& c : none) {
        SCOPED_TRACE(testing::Message() << c.outsideInches << " x " << c.circleInches << " in");
        EXPECT_FALSE(IsolatedTorusCapacitance(c.outsideInches, c.circleInches).has_value());
    }
}

// The table and the topload formula are one formula: every whole-inch cell,
// both branches and the exact quarters included, has the same bits.
TEST(ToroidFormulaCapacitance, GivesEveryCellOfTheTableItsBits) {
    const ToroidTable table = ComputeToroidTable();
    for (const ToroidTable::Row& row : table.rows) {
        for (size_t c = 0; c < ToroidTable::kCircles; ++c) {
            const auto circle = static_cast<float>(table.circleDiametersInches[c]);
            SCOPED_TRACE(testing::Message() << row.outsideDiameterInches << " x " << circle);
            EXPECT_EQ(ToroidFormulaCapacitanceInches(row.outsideDiameterInches, circle),
                      row.picofarads[c]);
        }
    }
}

}  // namespace
}  // namespace tavro::resonator
