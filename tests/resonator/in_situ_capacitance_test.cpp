#include "resonator/in_situ_capacitance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "resonator/unloaded_resonance.h"

namespace tavro::resonator {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kLsMicrohenries = 30000;

// The typical resonator: a 4.5 x 20 in secondary standing on the ground, a
// 24 x 6 in toroid seated on its top.
InSituResonator Typical() {
    InSituResonator r;
    r.secondaryDiameterInches = 4.5;
    r.secondaryHeightInches = 20;
    r.topload = InSituTopload{24, 6, 0};
    return r;
}

// The curves stand where the dimensions put them: the winding from the base
// (the ground distance up) to the top at 0 to 1 V; the torus's centre circle
// of diameter OD - d, its tube's underside the gap above the top; the rail's
// centre circle at its height above the base. A tube wider than half the
// outside diameter reaches past the axis: its surface is the outer arc, from
// axis to axis.
TEST(InSituModel, PlacesEachBodyByItsDimensions) {
    InSituResonator r = Typical();
    r.groundBelowBaseInches = 36;
    r.topload->heightAboveTopInches = 2;
    r.strikeRail = InSituStrikeRail{40, 1, 0.5};
    const std::vector<SurfaceCurve> curves = InSituModel(r, true);
    ASSERT_EQ(curves.size(), 3u);
    const SurfaceCurve& winding = curves[0];
    EXPECT_DOUBLE_EQ(winding.rMetres, 2.25 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(winding.zMetres, 36 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(winding.endZMetres, 56 * kMetresPerInch);
    EXPECT_EQ(winding.startVolts, 0.0);
    EXPECT_EQ(winding.endVolts, 1.0);
    const SurfaceCurve& torus = curves[1];
    EXPECT_DOUBLE_EQ(torus.rMetres, 9 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(torus.zMetres, (56 + 2 + 3) * kMetresPerInch);
    EXPECT_DOUBLE_EQ(torus.radiusMetres, 3 * kMetresPerInch);
    EXPECT_EQ(torus.endVolts, 1.0);
    EXPECT_EQ(torus.conductor, 1);
    const SurfaceCurve& rail = curves[2];
    EXPECT_DOUBLE_EQ(rail.rMetres, 20 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(rail.zMetres, 37 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(rail.radiusMetres, 0.25 * kMetresPerInch);
    EXPECT_EQ(rail.endVolts, 0.0);
    EXPECT_EQ(rail.conductor, 2);
    EXPECT_EQ(InSituModel(r, false).size(), 2u);

    r.topload = InSituTopload{24, 16, 0};  // centre radius 4 in, tube radius 8 in
    const SurfaceCurve spindle = InSituModel(r, true)[1];
    EXPECT_NEAR(spindle.rMetres + spindle.radiusMetres * std::cos(spindle.toRadians), 0.0, 1e-15);
    EXPECT_GT(spindle.toRadians, std::numbers::pi / 2);
}

// The shares add up to the total, the resonance is that of Ls on it, the
// topload shields the winding (its share falls), and every model converged.
TEST(InSituCapacitance, SharesAddUpAndSetTheResonance) {
    const InSituCapacitance c = ComputeInSituCapacitance(Typical(), kLsMicrohenries);
    EXPECT_TRUE(c.converged);
    EXPECT_LT(c.change, kInSituTolerance);
    EXPECT_GT(c.panels, 0);
    EXPECT_LE(c.panels, kInSituPanelLimit);
    EXPECT_EQ(c.totalPf, c.toploadPf + c.secondaryPf);
    EXPECT_EQ(c.resonanceKilohertz, UnloadedResonantFrequency(kLsMicrohenries, c.totalPf));
    EXPECT_LT(c.secondaryPf, 0.5 * c.secondaryAlonePf);
    EXPECT_GT(c.toploadPf, 26.2132795);  // the isolated torus: the ground adds

    InSituResonator bare = Typical();
    bare.topload.reset();
    const InSituCapacitance alone = ComputeInSituCapacitance(bare, kLsMicrohenries);
    EXPECT_EQ(alone.toploadPf, 0.0);
    EXPECT_EQ(alone.secondaryPf, alone.secondaryAlonePf);
    EXPECT_EQ(alone.totalPf, alone.secondaryAlonePf);
    EXPECT_EQ(alone.secondaryAlonePf, c.secondaryAlonePf);
}

// Far from the winding and the ground, the topload is the isolated torus
// (26.2133 pF by its toroidal harmonics) and the winding its own self.
TEST(InSituCapacitance, AToploadFarAwayIsTheIsolatedTorus) {
    InSituResonator r = Typical();
    r.topload->heightAboveTopInches = 1e5;
    const InSituCapacitance c = ComputeInSituCapacitance(r, kLsMicrohenries);
    EXPECT_NEAR(c.toploadPf / 26.2132795, 1.0, 0.002);
    EXPECT_NEAR(c.secondaryPf / c.secondaryAlonePf, 1.0, 0.002);
}

// What a builder sees move, each way the physics says: a grounded strike
// rail or a nearer ground adds capacitance to ground (the field energy at
// fixed potentials only grows as grounded metal comes nearer); the quarter
// wave holds the winding nearer the top's potential than the straight rise,
// so its share is larger.
TEST(InSituCapacitance, GroundedMetalAndTheQuarterWaveRaiseTheCapacitances) {
    const InSituCapacitance base = ComputeInSituCapacitance(Typical(), kLsMicrohenries);

    InSituResonator railed = Typical();
    railed.strikeRail = InSituStrikeRail{30, 2, 0.5};
    const InSituCapacitance rail = ComputeInSituCapacitance(railed, kLsMicrohenries);
    EXPECT_GT(rail.totalPf, base.totalPf);
    EXPECT_GT(rail.secondaryAlonePf, base.secondaryAlonePf);

    InSituResonator raised = Typical();
    raised.groundBelowBaseInches = 36;
    const InSituCapacitance high = ComputeInSituCapacitance(raised, kLsMicrohenries);
    EXPECT_LT(high.totalPf, base.totalPf);
    EXPECT_LT(high.secondaryAlonePf, base.secondaryAlonePf);

    InSituResonator wave = Typical();
    wave.potential = WindingPotential::kQuarterWave;
    const InSituCapacitance quarter = ComputeInSituCapacitance(wave, kLsMicrohenries);
    EXPECT_GT(quarter.secondaryAlonePf, base.secondaryAlonePf);
    EXPECT_GT(quarter.secondaryPf, base.secondaryPf);
}

// Sizes whose squares leave the range of double give no field: a reported
// failure, neither a hang in the elliptic integral nor NaN capacitances.
TEST(InSituCapacitance, SizesBeyondTheRangeOfDoubleFailOpenly) {
    for (const double scale : {1e300, 1e-300}) {
        SCOPED_TRACE(scale);
        InSituResonator r = Typical();
        r.secondaryDiameterInches *= scale;
        r.secondaryHeightInches *= scale;
        r.topload = InSituTopload{24 * scale, 6 * scale, 0};
        EXPECT_THROW(ComputeInSituCapacitance(r, kLsMicrohenries), std::runtime_error);
    }
}

TEST(InSituCapacitance, RefusesWhatCannotBeModelled) {
    struct Case {
        std::string name;
        InSituResonator resonator;
        double ls;
        std::string problem;
    };
    auto with = [](auto change) {
        InSituResonator r = Typical();
        r.strikeRail = InSituStrikeRail{30, 2, 0.5};
        change(r);
        return r;
    };
    const Case cases[] = {
        {"zero diameter", with([](auto& r) { r.secondaryDiameterInches = 0; }), kLsMicrohenries,
         "the secondary's diameter must be positive"},
        {"NaN height", with([](auto& r) { r.secondaryHeightInches = std::nan(""); }),
         kLsMicrohenries, "the secondary's height must be positive"},
        {"ground above the base", with([](auto& r) { r.groundBelowBaseInches = -1; }),
         kLsMicrohenries, "the ground plane must lie at or below the secondary's base"},
        {"no inductance", Typical(), 0, "the secondary's inductance must be positive"},
        {"tube as wide as the toroid", with([](auto& r) { r.topload->tubeDiameterInches = 24; }),
         kLsMicrohenries, "the topload's tube must be narrower than its outside diameter"},
        {"negative tube", with([](auto& r) { r.topload->tubeDiameterInches = -6; }),
         kLsMicrohenries, "the topload's diameters must be positive"},
        {"toroid lowered onto the winding", with([](auto& r) {
             r.topload = InSituTopload{10, 6, -2};
         }),
         kLsMicrohenries, "the topload touches the secondary"},
        {"toroid lowered below the ground",
         with([](auto& r) { r.topload->heightAboveTopInches = -30; }), kLsMicrohenries,
         "the topload must stay above the ground plane"},
        {"rail through the ground", with([](auto& r) { r.strikeRail->heightAboveBaseInches = 0; }),
         kLsMicrohenries, "the strike rail must stay above the ground plane"},
        {"rail on the winding", with([](auto& r) { r.strikeRail->diameterInches = 4.5; }),
         kLsMicrohenries, "the strike rail touches the secondary"},
        {"rail in the toroid", with([](auto& r) {
             r.strikeRail = InSituStrikeRail{18, 23, 1};
         }),
         kLsMicrohenries, "the strike rail touches the topload"},
        {"rail thicker than wide", with([](auto& r) { r.strikeRail->tubeDiameterInches = 40; }),
         kLsMicrohenries, "the strike rail's tube must be narrower than its diameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InSituProblem(c.resonator, c.ls).value_or(""), c.problem);
        try {
            ComputeInSituCapacitance(c.resonator, c.ls);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.problem);
        }
    }
    InSituResonator lowered = Typical();
    lowered.topload->heightAboveTopInches = -10;  // the coil's top inside the toroid's hole
    EXPECT_EQ(InSituProblem(lowered, kLsMicrohenries), std::nullopt);
}

}  // namespace
}  // namespace tavro::resonator
