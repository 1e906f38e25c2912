#include "resonator/knight_capacitance.h"

#include <gtest/gtest.h>

#include "resonator/unloaded_resonance.h"

namespace tavro::resonator {
namespace {

// The 4.5 in x 20 in secondary of 200 turns, by hand:
//   l = 20 x 0.0254 = 0.508 m, D/l = 0.225, (D/l)^1.5 = 0.1067269,
//   kc = 0.717439 x 0.225 + 0.933048 x 0.1067269 + 0.106 x 0.050625 = 0.2663713;
//   pitch 0.1 in, tan psi = 0.1 / (pi x 4.5) = 0.00707355, 1 / cos^2 psi = 1.0000500;
//   air core (ei = 1): C = 4 x 8.8541878e-12 x 0.508 x 1.2663713 x 1.00005 / pi
//                        = 7.25279 pF;
//   solid former ei = 2.5: bracket 1 + 0.2663713 x 1.75 = 1.4661498, C = 8.39697 pF
//   (close to the 8.74 pF of Medhurst's table for this coil).
TEST(KnightSelfCapacitance, MatchesTheValuesWorkedOutByHand) {
    EXPECT_NEAR(KnightSelfCapacitance(20.0, 4.5, 200.0, 1.0), 7.25279, 1e-5);
    EXPECT_NEAR(KnightSelfCapacitance(20.0, 4.5, 200.0, 2.5), 8.39697, 1e-5);
}

// A coarser pitch raises C by 1 / cos^2 psi: 2 turns over 20 in on 4.5 in
// give tan psi = 10 / (4.5 pi) = 0.707355, a factor 1.500351 over the
// pitch-free value.
TEST(KnightSelfCapacitance, GrowsWithThePitchAngle) {
    const double fine = KnightSelfCapacitance(20.0, 4.5, 1e9, 1.0);
    EXPECT_NEAR(KnightSelfCapacitance(20.0, 4.5, 2.0, 1.0) / fine, 1.500351, 1e-6);
}

// 924.72 uH with 8.74 pF: 1e6 / (2 pi sqrt(8082.05)) = 1770.35 kHz, the
// report's unloaded column for that secondary (1770.6 kHz from its own
// 32-bit values).
TEST(UnloadedResonantFrequency, IsOneOverTwoPiRootLC) {
    EXPECT_NEAR(UnloadedResonantFrequency(924.72, 8.74), 1770.3506, 1e-3);
}

}  // namespace
}  // namespace tavro::resonator
