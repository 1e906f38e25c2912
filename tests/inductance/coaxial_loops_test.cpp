#include "inductance/coaxial_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "inductance/current_sheet.h"
#include "inductance/turn_loops.h"

namespace tavro::inductance {
namespace {

constexpr double kMu0 = 4.0 * std::numbers::pi * 1e-3;  // microhenries per cm

double Relative(double value, double reference) { return value / reference - 1.0; }

// Far apart, two loops act as magnetic dipoles: M -> mu0 pi a^2 b^2 / (2 d^3),
// with the next term of the expansion -3/2 (a^2 + b^2) / d^2. With that term
// kept the remainder is of order ((a^2 + b^2) / d^2)^2. All three take the
// series (k about 0.077, 0.026, 0.004), where the closed form would cancel.
TEST(LoopMutualInductance, ApproachesTheDipoleTermFarApart) {
    const double a = 3.0;
    const double b = 5.0;
    for (double d : {100.0, 300.0, 2000.0}) {
        SCOPED_TRACE(d);
        const double dipole = kMu0 * std::numbers::pi * a * a * b * b / (2.0 * d * d * d);
        const double ratio = LoopMutualInductance(a, b, d) / dipole;
        const double second = 1.5 * (a * a + b * b) / (d * d);
        EXPECT_NEAR(ratio, 1.0, 1.1 * second);
        EXPECT_NEAR(ratio - 1.0 + second, 0.0, 3.0 * second * second);
    }
}

// The series branch and the closed form meet without a step at k = 0.3.
TEST(LoopMutualInductance, SeriesAndClosedFormAgreeWhereTheyMeet) {
    const double dAtSwitch = std::sqrt(4.0 / 0.09 - 4.0);  // a = b = 1, k = 0.3
    const double below = LoopMutualInductance(1.0, 1.0, dAtSwitch * (1.0 + 1e-13));
    const double above = LoopMutualInductance(1.0, 1.0, dAtSwitch * (1.0 - 1e-13));
    EXPECT_NEAR(Relative(below, above), 0.0, 1e-12);
}

// Nearly touching equal loops: M -> mu0 a (ln(8a/r) - 2), r the gap between
// the wires; the remainder is about 3/16 (r/a)^2 ln(8a/r) of the result.
TEST(LoopMutualInductance, ApproachesTheLogarithmicFormNearlyTouching) {
    const double a = 10.0;
    for (double gapOverRadius : {1e-2, 1e-3, 1e-4}) {
        SCOPED_TRACE(gapOverRadius);
        const double r = gapOverRadius * a;
        const double near = kMu0 * a * (std::log(8.0 * a / r) - 2.0);
        EXPECT_NEAR(Relative(LoopMutualInductance(a, a, r), near), 0.0,
                    0.3 * gapOverRadius * gapOverRadius);
        // The same gap taken sideways (b = a + r, same plane) gives the same
        // limit to first order.
        EXPECT_NEAR(Relative(LoopMutualInductance(a, a + r, 0.0), near), 0.0, gapOverRadius);
    }
}

// A published value: Abramowitz and Stegun, Handbook of Mathematical
// Functions, Table 17.1, at m = k^2 = 1/2: K = 1.85407 46773 01372,
// E = 1.35064 38810 47676 (also K = Gamma(1/4)^2 / (4 sqrt(pi)) and, by
// Legendre's relation, E = K/2 + pi/(4K)). Loops a = 3, b = 5 whose planes
// stand sqrt(56) apart have 4ab / ((a+b)^2 + d^2) = 60 / 120 = 1/2, so
// M = mu0 sqrt(15) [(3/sqrt 2) K - 2 sqrt(2) E] = mu0 sqrt(15) x 0.1129000...
// This also pins the modulus convention: K(k), not K(k^2).
TEST(LoopMutualInductance, MatchesTheValueFromTabulatedEllipticIntegrals) {
    const double K = 1.85407467730137192;
    const double E = 1.35064388104767550;
    const double k = std::sqrt(0.5);
    const double expected = kMu0 * std::sqrt(15.0) * ((2.0 / k - k) * K - (2.0 / k) * E);
    EXPECT_NEAR(Relative(LoopMutualInductance(3.0, 5.0, std::sqrt(56.0)), expected), 0.0, 1e-12);
    EXPECT_NEAR(expected / (kMu0 * std::sqrt(15.0)), 0.1128885, 1e-7);
    EXPECT_TRUE(std::isinf(LoopMutualInductance(4.0, 4.0, 0.0)));
}

// The loops of a close-wound solenoid against the exact current sheet with
// Rosa's correction for round wire, L = Lsheet - mu0 a N (A + B),
// A = 5/4 - ln(2 p / d), B = 0.3365 (1 - 2.5/N + 3.8/N^2): both describe the
// same turns, so they agree closely. This checks each loop's own term, the
// weights and the counting of every pair.
TEST(LoopsSelfInductance, AgreesWithTheCurrentSheetLessRosasCorrection) {
    const double diameterInches = 12.0;
    const double pitchInches = 0.5;
    const double wireInches = 0.25;
    for (double turns : {6.0, 10.0, 20.0}) {
        SCOPED_TRACE(turns);
        const double heightInches = turns * pitchInches;
        const std::vector<CoaxialLoop> loops =
            PrimaryTurnLoops(diameterInches, diameterInches, heightInches, turns);
        const double a = diameterInches / 2.0 * 2.54;
        const double A = 1.25 - std::log(2.0 * pitchInches / wireInches);
        const double B = 0.3365 * (1.0 - 2.5 / turns + 3.8 / (turns * turns));
        const double rosa = CurrentSheetInductance(diameterInches, heightInches, turns) -
                            kMu0 * a * turns * (A + B);
        EXPECT_NEAR(Relative(LoopsSelfInductance(loops, wireInches / 2.0 * 2.54), rosa), 0.0, 5e-4);
    }
}

TEST(LoopsSelfInductance, SingleLoopIsItsOwnTermAndAPartialLoopCountsItsFractionSquared) {
    const CoaxialLoop whole{10.0, 0.0, 1.0};
    const double own = kMu0 * 10.0 * (std::log(8.0 * 10.0 / 0.1) - 1.75);
    EXPECT_NEAR(LoopsSelfInductance(std::vector{whole}, 0.1), own, 1e-12);
    const CoaxialLoop half{10.0, 0.0, 0.5};
    EXPECT_NEAR(LoopsSelfInductance(std::vector{half}, 0.1), 0.25 * own, 1e-12);
    EXPECT_EQ(LoopsSelfInductance(std::vector<CoaxialLoop>{}, 0.1), 0.0);
}

TEST(LoopsMutualInductance, SumsEveryPairWeightedAndIsSymmetric) {
    const std::vector<CoaxialLoop> a{{5.0, 0.0, 1.0}, {6.0, 1.0, 0.5}};
    const std::vector<CoaxialLoop> b{{3.0, 4.0, 1.0}};
    const double expected =
        LoopMutualInductance(5.0, 3.0, 4.0) + 0.5 * LoopMutualInductance(6.0, 3.0, 3.0);
    EXPECT_NEAR(LoopsMutualInductance(a, b), expected, 1e-15);
    EXPECT_NEAR(LoopsMutualInductance(b, a), expected, 1e-15);
}

}  // namespace
}  // namespace tavro::inductance
