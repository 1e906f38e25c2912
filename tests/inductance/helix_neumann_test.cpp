#include "inductance/helix_neumann.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "inductance/coaxial_loops.h"
#include "inductance/current_sheet.h"
#include "inductance/rosa_correction.h"
#include "inductance/solenoid.h"
#include "inductance/turn_loops.h"

namespace tavro::inductance {
namespace {

double Relative(double value, double reference) { return value / reference - 1.0; }

double PerCent(double value, double reference) { return 100.0 * Relative(value, reference); }

HelixWinding Circle(double radiusCm, double heightCm) {
    return {radiusCm, radiusCm, heightCm, heightCm, 1.0};
}

// One flat turn is a closed circle: two of them are Maxwell's pair, far
// apart, close (a gap of 1 % of the radius) and in one plane.
TEST(HelixMutualInductance, OfTwoCirclesIsMaxwellsFormula) {
    struct Case {
        double a, b, d;
    };
    for (const Case& c :
         {Case{10, 15, 5}, Case{10, 10.1, 0}, Case{10, 10, 0.1}, Case{3, 30, 0}, Case{5, 5, 200}}) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.d));
        const double maxwell = LoopMutualInductance(c.a, c.b, c.d);
        EXPECT_NEAR(Relative(HelixMutualInductance(Circle(c.a, 0), Circle(c.b, c.d)), maxwell), 0,
                    1e-10);
        EXPECT_NEAR(Relative(HelixMutualInductance(Circle(c.b, c.d), Circle(c.a, 0)), maxwell), 0,
                    1e-10);
    }
}

// A circle of round wire by the wire's geometric mean distance: the loop's
// mu0 R (ln(8R/a) - 7/4), to the terms of order (a/R)^2 that formula drops.
TEST(HelixSelfInductance, OfACircleIsTheLoopsOwnTermToOrderWireOverRadiusSquared) {
    for (double a : {0.1, 0.01, 0.001}) {
        SCOPED_TRACE(a);
        const double ratio = a / 10.0;
        const double relative =
            Relative(HelixSelfInductance(Circle(10, 0), a), LoopSelfInductance(10, a));
        EXPECT_GT(relative, 0.1 * ratio * ratio);
        EXPECT_LT(relative, 0.2 * ratio * ratio);
    }
    EXPECT_EQ(HelixSelfInductance(Circle(10, 0), 0.0), std::numeric_limits<double>::infinity());
}

// Thin wires, where the distance at the point's own angle is below what the
// plain sum of squares keeps: the panels still reach the wire's scale and
// the kernel keeps its distance (the angle's own resolution near a full turn
// then costs about 1e-16 R / a of the value). Thinner than the halvings
// reach, the integral says it is unresolved; a limit on the work stops it
// within one panel.
TEST(HelixSelfInductance, OfAThinWireResolvesItOrSaysSoWithinItsLimit) {
    struct Case {
        double a, tolerance;
    };
    for (const Case c : {Case{1e-4, 1e-10}, Case{1e-6, 1e-9}, Case{1e-9, 1e-6}}) {
        SCOPED_TRACE(c.a);
        HelixWork work;
        EXPECT_NEAR(
            Relative(HelixSelfInductance(Circle(10, 0), c.a, &work), LoopSelfInductance(10, c.a)),
            0, c.tolerance);
        EXPECT_FALSE(work.unresolved);
        EXPECT_LT(work.evaluations, 1000000);
    }
    HelixWork tooThin;
    HelixSelfInductance(Circle(10, 0), 1e-13, &tooThin);
    EXPECT_TRUE(tooThin.unresolved);
    EXPECT_LT(tooThin.evaluations, 1000000);

    HelixWork limited;
    limited.limit = 100;
    HelixSelfInductance(PrimaryHelix(6, 20, 0, 8), 1e-8, &limited);
    EXPECT_TRUE(limited.Stopped());
    EXPECT_LE(limited.evaluations, limited.limit + 16);
}

// The solenoid example's pair at elevation 0, against the plain tensor sum
// of helix_neumann_reference.py (28.88046354880195 uH); both windings empty
// give 0.
TEST(HelixMutualInductance, MatchesAnIndependentSumForTheSolenoidExample) {
    const double M =
        HelixMutualInductance(PrimaryHelix(12, 12, 4, 6), SecondaryHelix(4.5, 20, 300, 0));
    EXPECT_NEAR(Relative(M, 28.88046354880195), 0, 1e-10);
    EXPECT_EQ(HelixMutualInductance(PrimaryHelix(12, 12, 4, 0), SecondaryHelix(4.5, 20, 300, 0)),
              0.0);
}

// A long, close-wound solenoid: the current sheet less Rosa's corrections for
// round wire and spacing stands within 0.2 % of the helix (the rest is the
// helix's pitch, which Rosa leaves out), three times nearer than the sheet
// alone (0.65 % and 0.51 % off for this wire).
TEST(HelixSelfInductance, OfALongSolenoidIsTheSheetWithRosasCorrections) {
    for (double turns : {20.0, 50.0}) {
        SCOPED_TRACE(turns);
        const double length = 0.1 * turns;
        const double helix = HelixSelfInductance(PrimaryHelix(4, 4, length, turns), 0.025 * 2.54);
        const double rosa = PerCent(RosaSolenoidInductance(4, length, turns, 0.05), helix);
        EXPECT_NEAR(rosa, 0, 0.2);
        EXPECT_GT(std::fabs(PerCent(CurrentSheetInductance(4, length, turns), helix)),
                  3.0 * std::fabs(rosa));
    }
}

// Short, thick solenoid primaries of 0.375 in wire on 12 in, 5.5 turns, wide
// (1.64 in pitch) and tight (0.4 in): the classic formula against the helix,
// Rosa's correction, and the loops, whose last half turn costs them more than
// a whole turn's pitch (6 turns, wide). Measured figures, to 0.05 %.
TEST(HelixSelfInductance, SetsTheShortThickSolenoidsClassicRosaAndLoopsFigures) {
    struct Case {
        std::string name;
        double turns, pitch;
        double classic, rosa, loops;  // per cent against the helix
    };
    const Case cases[] = {
        {"wide", 5.5, 1.64, -9.11, -0.33, -1.47},
        {"tight", 5.5, 0.4, 5.82, 0.50, 0.41},
        {"wide, whole turns", 6, 1.64, -8.46, 0.02, -0.20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double length = c.turns * c.pitch;
        const double helix =
            HelixSelfInductance(PrimaryHelix(12, 12, length, c.turns), 0.1875 * 2.54);
        const float classic =
            SolenoidInductance(12.0f, static_cast<float>(length), static_cast<float>(c.turns));
        const double loops =
            LoopsSelfInductance(PrimaryTurnLoops(12, 12, length, c.turns), 0.1875 * 2.54);
        EXPECT_NEAR(PerCent(classic, helix), c.classic, 0.05);
        EXPECT_NEAR(PerCent(RosaSolenoidInductance(12, length, c.turns, 0.375), helix), c.rosa,
                    0.05);
        EXPECT_NEAR(PerCent(loops, helix), c.loops, 0.05);
    }
}

// The length of a cylindrical helix: sqrt((2 pi r)^2 + p^2) a turn; no turns,
// no length.
TEST(HelixLengthCm, IsTheHelixsArc) {
    const double turn = std::hypot(2.0 * std::numbers::pi * 5.0, 1.5);
    EXPECT_NEAR(HelixLengthCm({5, 5, 0, 15, 10}), 10 * turn, 1e-10);
    EXPECT_EQ(HelixLengthCm({5, 5, 0, 15, 0}), 0.0);
}

}  // namespace
}  // namespace tavro::inductance
