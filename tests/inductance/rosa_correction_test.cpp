#include "inductance/rosa_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "inductance/coaxial_loops.h"
#include "inductance/solenoid.h"
#include "inductance/turn_loops.h"

namespace tavro::inductance {
namespace {

// Rosa's own table of B (Bulletin of the Bureau of Standards, 1907), to its
// four decimals; for very many turns B approaches 2 sum(e_k) = 0.3379, less
// some ln(N) / (6 N).
TEST(RosaSpacingCorrection, MatchesRosasTable) {
    struct Row {
        double turns;
        double b;
    };
    const Row rows[] = {{1, 0.0},    {2, 0.1137}, {3, 0.1663},  {4, 0.1973},
                        {5, 0.2180}, {6, 0.2329}, {10, 0.2664}, {0.5, 0.0}};
    for (const Row& row : rows) {
        EXPECT_NEAR(RosaSpacingCorrection(row.turns), row.b, 5e-5) << row.turns;
    }
    EXPECT_NEAR(RosaSpacingCorrection(1e9), 0.3379, 1e-4);
    // Fractional turns lie between their neighbours.
    EXPECT_GT(RosaSpacingCorrection(5.5), RosaSpacingCorrection(5));
    EXPECT_LT(RosaSpacingCorrection(5.5), RosaSpacingCorrection(6));
}

// Touching turns (pitch = wire) give A = 5/4 - ln 2; a wider pitch lowers A
// by the logarithm of the ratio.
TEST(RosaWireCorrection, IsFiveQuartersLessTheLogOfTwicePitchOverWire) {
    EXPECT_DOUBLE_EQ(RosaWireCorrection(0.25, 0.25), 1.25 - std::log(2.0));
    EXPECT_DOUBLE_EQ(RosaWireCorrection(1.0, 0.25), 1.25 - std::log(8.0));
}

// Short, thick solenoid primaries of whole turns against the coaxial loops
// (one round-wire loop per turn, Maxwell's formula for every pair; within a
// quarter per cent of the exact helix for whole turns): the current sheet
// that the report's formula reproduces is 1.3 % to 8.3 % off for thick wire,
// Rosa's correction brings it within 0.3 %.
TEST(RosaSolenoidInductance, BringsTheSheetToTheLoopsOfThickWire) {
    struct Case {
        std::string name;
        double diameterInches;
        double turns;
        double wireInches;
        double pitchInches;
    };
    const Case cases[] = {
        {"6 turns of 0.375 in at 1.64 in, wide", 12, 6, 0.375, 1.64},
        {"6 turns of 0.375 in at 0.4 in, tight", 12, 6, 0.375, 0.4},
        {"10 turns of 0.375 in at 1 in on 10 in", 10, 10, 0.375, 1.0},
        {"4 turns of 0.5 in at 2 in on 20 in", 20, 4, 0.5, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double length = c.turns * c.pitchInches;
        const std::vector<CoaxialLoop> loops =
            PrimaryTurnLoops(c.diameterInches, c.diameterInches, length, c.turns);
        const double reference = LoopsSelfInductance(loops, 0.5 * c.wireInches * 2.54);
        const double classic =
            SolenoidInductance(static_cast<float>(c.diameterInches), static_cast<float>(length),
                               static_cast<float>(c.turns));
        const double rosa = RosaSolenoidInductance(c.diameterInches, length, c.turns, c.wireInches);
        EXPECT_NEAR(rosa / reference, 1.0, 0.003);
        EXPECT_GT(std::fabs(classic / reference - 1.0), 0.01);
    }
}

}  // namespace
}  // namespace tavro::inductance
