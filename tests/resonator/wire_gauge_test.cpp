#include "resonator/wire_gauge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "resonator/dc_resistance.h"
#include "support/printed.h"

namespace tavro::resonator {
namespace {

using testing::Printed;

TEST(WireGauge, DiameterAndResistanceFollowTheGeometricModel) {
    EXPECT_NEAR(GaugeDiameter(10), 0.1019, 0.0001);
    EXPECT_NEAR(GaugeOhmsPer1000Ft(10), 1.02, 0.005);
    EXPECT_NEAR(GaugeDiameter(40), 0.0031, 0.0001);
    EXPECT_GT(GaugeOhmsPer1000Ft(40), 1000.0f);
    EXPECT_NEAR(GaugeDiameter(25), 0.0179, 0.0001);
    EXPECT_NEAR(GaugeOhmsPer1000Ft(25), 33.0, 0.05);
    for (int32_t n = kThickestGauge; n < kThinnestGauge; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(GaugeDiameter(n) / GaugeDiameter(n + 1), 1.123, 1e-6);
        EXPECT_NEAR(GaugeOhmsPer1000Ft(n + 1) / GaugeOhmsPer1000Ft(n), 1 / 0.793, 1e-6);
    }
}

TEST(NearestGauge, EachGaugeDiameterFindsItsOwnGauge) {
    for (int32_t n = kThickestGauge; n <= kThinnestGauge; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NearestGauge(GaugeDiameter(n)), n);
    }
}

TEST(NearestGauge, WiresBeyondTheRangeTakeTheEndGauges) {
    EXPECT_EQ(NearestGauge(0.5f), 1);
    EXPECT_EQ(NearestGauge(0.001f), 40);
    EXPECT_EQ(NearestGauge(0.0f), 40);
    // So far from every gauge that no difference is below the search's
    // starting 1e30: still the thickest, or the thinnest for a negative wire.
    EXPECT_EQ(NearestGauge(9.9e29f), 1);
    EXPECT_EQ(NearestGauge(1e30f), 1);
    EXPECT_EQ(NearestGauge(3e38f), 1);
    EXPECT_EQ(NearestGauge(-1e30f), 40);
}

TEST(NearestGauge, ReferenceWires) {
    EXPECT_EQ(NearestGauge(0.0179f), 25);
    EXPECT_EQ(NearestGauge(0.0126f), 28);
}

// Midway between two neighbouring gauge diameters (where the midpoint is a
// 32-bit value, so both distances are exactly equal) the thicker wire wins.
TEST(NearestGauge, HalfwayBetweenTwoGaugesTakesTheLowerNumber) {
    int32_t ties = 0;
    for (int32_t n = kThickestGauge; n < kThinnestGauge; ++n) {
        const double thick = GaugeDiameter(n);
        const double thin = GaugeDiameter(n + 1);
        const double midway = (thick + thin) / 2.0;
        const auto wire = static_cast<float>(midway);
        if (wire != midway || wire - thin != thick - wire) continue;
        SCOPED_TRACE(n);
        ++ties;
        EXPECT_EQ(NearestGauge(wire), n);
        EXPECT_EQ(NearestGauge(std::nextafter(wire, 0.0f)), n + 1);
    }
    EXPECT_GT(ties, 5);
}

TEST(DcResistance, ScalesTheGaugeResistanceByTheLength) {
    const DcResistanceResult r = DcResistance(0.0179f, 1000.0f);
    EXPECT_EQ(r.gauge, 25);
    EXPECT_EQ(r.gaugeDiameterInches, GaugeDiameter(25));
    EXPECT_EQ(r.ohmsPer1000Ft, GaugeOhmsPer1000Ft(25));
    EXPECT_EQ(r.ohms, r.ohmsPer1000Ft);
    EXPECT_NEAR(r.ohms, 33.0f, 0.05f);
}

TEST(DcResistance, ReferenceSecondaries) {
    struct Case {
        const char* name;
        float wireInches, lengthFeet;
        const char* printed;
    };
    // Lengths as the transcript runs print them; the last digits of the
    // resistance do not depend on the unprinted digits of the length.
    const Case cases[] = {
        {"200 turns on 4.5 x 20 in", 0.0179f, 235.63f, "7.77"},
        {"300 turns on 4.5 x 20 in", 0.0179f, 353.43f, "11.65"},
        {"1100 turns on 6.5 x 26 in", 0.0126f, 1871.87f, "123.77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(DcResistance(c.wireInches, c.lengthFeet).ohms), c.printed);
    }
}

}  // namespace
}  // namespace tavro::resonator
