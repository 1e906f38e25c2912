/*
 * Checks the lookup of Medhurst's factor and the self-capacitance built on it. MedhurstFactor
 * returns a row's own factor on that row, interpolates linearly between rows and follows separate
 * rules beyond the two ends of the table. SelfCapacitance multiplies the factor by the diameter,
 * so a slip in the lookup shows there too. The figure of merit is a separate square root.
 */
#include "resonator/medhurst.h"

#include <gtest/gtest.h>

#include "resonator/figure_of_merit.h"
#include "support/printed.h"

namespace tavro::resonator {
namespace {

using testing::Printed;

TEST(MedhurstTable, RatiosDescend) {
    for (size_t i = 0; i + 1 < MedhurstTable.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(MedhurstTable[i].heightOverDiameter, MedhurstTable[i + 1].heightOverDiameter);
    }
    EXPECT_EQ(MedhurstTable.front().heightOverDiameter, 50.0f);
    EXPECT_EQ(MedhurstTable.back().heightOverDiameter, 0.1f);
}

TEST(MedhurstFactor, EveryRowGivesItsOwnFactor) {
    for (const MedhurstRow& row : MedhurstTable) {
        SCOPED_TRACE(row.heightOverDiameter);
        EXPECT_EQ(MedhurstFactor(row.heightOverDiameter), row.factor);
    }
}

// Below the last row the factor is a flat 1.0, not an extrapolation from 0.96 at 0.1. Above the
// first row it grows in proportion to the ratio: 50.001 x 0.12 = 6.00012 and 60 x 0.12 = 7.2.
TEST(MedhurstFactor, OutsideAndBetweenTheRows) {
    struct Case {
        const char* name;
        float ratio;
        double factor;
    };
    const Case cases[] = {
        {"just below the last row", 0.0999f, 1.0},
        {"zero", 0.0f, 1.0},
        {"just above the first row", 50.001f, 6.00012},
        {"sixty", 60.0f, 7.2},
        {"halfway between 10 and 9 (1.32 and 1.33)", 9.5f, 1.325},
        {"a quarter of the way from 4 down to 3.5", 3.875f, 0.72 * 0.75 + 0.67 * 0.25},
        {"between 0.15 and 0.1", 0.125f, (0.79 + 0.96) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(MedhurstFactor(c.ratio), c.factor, 1e-5);
    }
}

// On the row for 4 the factor is 0.72, so a 4 in diameter gives 0.72 x 4 x 2.54 = 7.3152 pF,
// printed as 7.32.
TEST(SelfCapacitance, FactorTimesDiameterInCentimetres) {
    struct Case {
        const char* name;
        float heightInches, diameterInches;
        const char* printed;
    };
    const Case cases[] = {
        {"on the row for 4", 16.0f, 4.0f, "7.32"},
        {"on the row for 4.5", 4.5f, 1.0f, "1.96"},
        {"reference secondary 4.5 x 20 in", 20.0f, 4.5f, "8.74"},
        {"reference secondary 6.5 x 26 in", 26.0f, 6.5f, "11.89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(SelfCapacitance(c.heightInches, c.diameterInches)), c.printed);
    }
    EXPECT_NEAR(MedhurstFactor(20.0f / 4.5f), 0.76, 0.005);
}

// The secondary's inductance comes first: sqrt(400 / 4) = 10, where swapped arguments would give
// 0.1.
TEST(FigureOfMerit, SquareRootOfTheInductanceRatio) {
    EXPECT_EQ(FigureOfMerit(400.0f, 4.0f), 10.0f);
    EXPECT_EQ(Printed(FigureOfMerit(924.72f, 21.74f)), "6.52");
}

}  // namespace
}  // namespace tavro::resonator
