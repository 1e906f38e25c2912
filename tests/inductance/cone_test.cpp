#include "inductance/cone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "inductance/solenoid.h"
#include "inductance/spiral.h"
#include "support/printed.h"

namespace tavro::inductance {
namespace {

using testing::Printed;

// Din 6 in, Dout 30 in, outer turn height 6 in, 12 turns: the spiral (about
// 59.2) and the 18 x 6 in solenoid (about 83.7) blended at a rise of
// atan(6 / 12), about 0.46 rad.
TEST(ConeInductance, BlendsSpiralAndSolenoidByTheRiseAngle) {
    OutOfRangeArguments outOfRange;
    const float Lspiral = SpiralInductance(6.0f, 30.0f, 12.0f, 0.25f);
    const float Lsolenoid = SolenoidInductance(18.0f, 6.0f, 12.0f, &outOfRange);
    EXPECT_NEAR(Lsolenoid, 83.7f, 0.05f);

    const float L = ConeInductance(6.0f, 30.0f, 6.0f, Lspiral, Lsolenoid);
    const double solenoidWeight = std::atan(0.5) / 1.5708;
    EXPECT_NEAR(solenoidWeight, 0.295, 0.001);
    EXPECT_NEAR(L, Lspiral * (1 - solenoidWeight) + Lsolenoid * solenoidWeight, 1e-4);
    EXPECT_EQ(Printed(L), "66.40");
}

TEST(ConeInductance, FlatConeIsTheSpiral) {
    EXPECT_EQ(ConeInductance(6.0f, 30.0f, 0.0f, 59.25f, 83.7f), 59.25f);
}

// 1.5708 lies above a right angle, so even a nearly vertical wall keeps a
// little of the spiral's weight.
TEST(ConeInductance, SteepConeApproachesButNeverReachesTheSolenoid) {
    const float steep = ConeInductance(6.0f, 30.0f, 1e6f, 50.0f, 100.0f);
    EXPECT_LT(steep, 100.0f);
    EXPECT_NEAR(steep, 100.0f, 0.01f);
}

}  // namespace
}  // namespace tavro::inductance
