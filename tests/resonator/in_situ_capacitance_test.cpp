#include "resonator/in_situ_capacitance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "inductance/current_sheet.h"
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

// The winding's bands as a current sheet of `ls` microhenries.
std::vector<double> SheetRow(const InSituResonator& r, double ls,
                             int32_t bands = kInSituCurrentBands) {
    std::vector<double> row = inductance::CurrentSheetBandShares(
        r.secondaryDiameterInches / r.secondaryHeightInches, bands);
    for (double& band : row) band *= ls;
    return row;
}

InSituCapacitance Compute(const InSituResonator& r, double ls = kLsMicrohenries) {
    return ComputeInSituCapacitance(r, SheetRow(r, ls));
}

// The 4.5 x 20 in, 1,000-turn secondary with its base 36 in above the ground.
InSituResonator Raised(std::optional<InSituTopload> topload) {
    InSituResonator r;
    r.secondaryDiameterInches = 4.5;
    r.secondaryHeightInches = 20;
    r.groundBelowBaseInches = 36;
    r.topload = topload;
    return r;
}

// The shares add up to the effective C, which with the effective L gives the
// resonance; the topload shields the winding (its share falls far below the
// winding's alone), and every model converged.
TEST(InSituCapacitance, SharesAddUpAndSetTheResonance) {
    const InSituCapacitance c = Compute(Typical());
    EXPECT_TRUE(c.converged);
    EXPECT_LT(c.change, kInSituTolerance);
    EXPECT_GT(c.panels, 0);
    EXPECT_LE(c.panels, kInSituPanelLimit);
    EXPECT_DOUBLE_EQ(c.totalPf, c.toploadPf + c.secondaryPf);
    EXPECT_NEAR(
        c.resonanceKilohertz / UnloadedResonantFrequency(c.inductanceMicrohenries, c.totalPf), 1.0,
        1e-12);
    EXPECT_LT(c.secondaryPf, 0.5 * c.secondaryAlonePf);
    EXPECT_GT(c.toploadPf, 26.2132795);  // the isolated torus: the ground adds

    InSituResonator bare = Typical();
    bare.topload.reset();
    const InSituCapacitance alone = Compute(bare);
    EXPECT_EQ(alone.toploadPf, 0.0);
    EXPECT_EQ(alone.totalPf, alone.secondaryAlonePf);
    EXPECT_EQ(alone.resonanceKilohertz, alone.aloneResonanceKilohertz);
    EXPECT_EQ(alone.aloneResonanceKilohertz, c.aloneResonanceKilohertz);
}

// The lowest mode against the independent calculation of
// winding_mode_reference.py (thin rings of charge matched at themselves, one
// loop per turn by Maxwell's formula): bare, under a small toroid that
// leaves much of the charge on the winding, under a large one, and the
// large one under a ceiling. The script's turns give an inductance 0.1 %
// below the sheet's, its rings a field good to about 0.1 %.
TEST(InSituCapacitance, TheModeAgreesWithAnIndependentCalculation) {
    const double ls = inductance::CurrentSheetInductance(4.5, 20, 1000);
    const struct {
        const char* name;
        std::optional<InSituTopload> topload;
        double referenceKilohertz;
    } cases[] = {
        {"bare", std::nullopt, 382.43},
        {"6 x 1 in toroid", InSituTopload{6, 1, 0}, 355.55},
        {"24 x 6 in toroid", InSituTopload{24, 6, 0}, 193.94},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const InSituCapacitance c = Compute(Raised(row.topload), ls);
        EXPECT_NEAR(c.resonanceKilohertz / row.referenceKilohertz, 1.0, 0.003);
        // Any one profile is an upper bound on the mode.
        EXPECT_GE(c.profileResonanceKilohertz, c.resonanceKilohertz);
    }
    // A grounded ceiling 96 in up, 34 in over the toroid's top: the script
    // sums its images as rings (187.2872 kHz against 193.9445 without, -3.43 %);
    // the program's shift is the script's to 0.03 % of the resonance.
    InSituResonator under = Raised(InSituTopload{24, 6, 0});
    under.ceilingInches = 96;
    const double shift = Compute(under, ls).resonanceKilohertz /
                         Compute(Raised(InSituTopload{24, 6, 0}), ls).resonanceKilohertz;
    EXPECT_NEAR(shift / (187.2872 / 193.9445), 1.0, 3e-4);
}

// The mode is the winding's own: the assumed profile changes only its own
// estimate, not the resonance, the effective L and C or the shares.
TEST(InSituCapacitance, TheModeDoesNotDependOnTheAssumedProfile) {
    InSituResonator linear = Raised(InSituTopload{6, 1, 0});
    InSituResonator wave = linear;
    wave.potential = WindingPotential::kQuarterWave;
    const InSituCapacitance a = Compute(linear);
    const InSituCapacitance b = Compute(wave);
    EXPECT_EQ(a.resonanceKilohertz, b.resonanceKilohertz);
    EXPECT_EQ(a.totalPf, b.totalPf);
    EXPECT_EQ(a.toploadPf, b.toploadPf);
    EXPECT_NE(a.profileResonanceKilohertz, b.profileResonanceKilohertz);
    EXPECT_GE(b.profileResonanceKilohertz, b.resonanceKilohertz);
}

// Under a topload that holds nearly all the charge every band carries the
// same current: the effective L is the winding's whole inductance and the
// resonance the lumped 1 / (2 pi sqrt(Ls Ceff)). Without a topload the
// current falls along the winding and Leff lies well below Ls.
TEST(InSituCapacitance, ALargeToploadGivesTheLumpedResonance) {
    const InSituCapacitance big = Compute(Raised(InSituTopload{120, 30, 0}));
    EXPECT_LT(big.secondaryPf, 0.01 * big.totalPf);
    EXPECT_NEAR(big.inductanceMicrohenries / kLsMicrohenries, 1.0, 1e-3);
    EXPECT_NEAR(big.resonanceKilohertz / UnloadedResonantFrequency(kLsMicrohenries, big.totalPf),
                1.0, 5e-4);
    const InSituCapacitance bare = Compute(Raised(std::nullopt));
    EXPECT_LT(bare.inductanceMicrohenries, 0.97 * kLsMicrohenries);
}

// The currents are taken in bands of the winding: four times as many move
// the resonance by less than 0.1 %.
TEST(InSituCapacitance, BandsOfTheWindingAreFineEnough) {
    for (const auto& topload :
         {std::optional<InSituTopload>{}, std::optional(InSituTopload{6, 1, 0})}) {
        const InSituResonator r = Raised(topload);
        const InSituCapacitance coarse = ComputeInSituCapacitance(r, SheetRow(r, kLsMicrohenries));
        const InSituCapacitance fine =
            ComputeInSituCapacitance(r, SheetRow(r, kLsMicrohenries, 4 * kInSituCurrentBands));
        EXPECT_NEAR(coarse.resonanceKilohertz / fine.resonanceKilohertz, 1.0, 1e-3);
        EXPECT_NEAR(coarse.totalPf / fine.totalPf, 1.0, 1e-3);
    }
}

// The leader model: 0.0667 pF per inch to 30 in, 0.15 pF per inch less
// 2.5 pF beyond, the two meeting at 30 in.
TEST(StreamerCapacitance, FollowsTheLeaderModelOnBothSidesOf30Inches) {
    const struct {
        double inches;
        double picofarads;
    } cases[] = {{1, 0.0667}, {24, 1.6008}, {30, 2.001}, {30.5, 2.075}, {60, 6.5}};
    for (const auto& row : cases) {
        EXPECT_NEAR(StreamerCapacitancePf(row.inches), row.picofarads, 1e-12) << row.inches;
    }
}

// A streamer's capacitance at the top lowers the mode. Under a large
// topload, which sets the currents, it simply adds to the effective C; on a
// bare coil it draws the current up the winding, so the effective L grows.
TEST(InSituCapacitance, AStreamerAddsItsCapacitanceAtTheTop) {
    InSituResonator big = Raised(InSituTopload{24, 6, 0});
    big.streamerPf = 2;
    const InSituCapacitance loaded = Compute(big);
    EXPECT_EQ(loaded.streamerPf, 2.0);
    EXPECT_NEAR(loaded.streamerTotalPf - loaded.totalPf, 2.0, 0.01);
    EXPECT_NEAR(loaded.streamerResonanceKilohertz /
                    UnloadedResonantFrequency(loaded.streamerInductanceMicrohenries,
                                              loaded.streamerTotalPf),
                1.0, 1e-12);
    EXPECT_NEAR(loaded.streamerResonanceKilohertz / loaded.resonanceKilohertz,
                std::sqrt(loaded.totalPf / loaded.streamerTotalPf), 1e-3);
    // The bare figures are those without the streamer.
    big.streamerPf = 0;
    EXPECT_EQ(Compute(big).resonanceKilohertz, loaded.resonanceKilohertz);

    InSituResonator bare = Raised(std::nullopt);
    bare.streamerPf = 2;
    const InSituCapacitance b = Compute(bare);
    EXPECT_LT(b.streamerResonanceKilohertz, b.resonanceKilohertz);
    EXPECT_GT(b.streamerInductanceMicrohenries, b.inductanceMicrohenries);
}

// Far from the winding and the ground, the topload is the isolated torus
// (26.2133 pF by its toroidal harmonics).
TEST(InSituCapacitance, AToploadFarAwayIsTheIsolatedTorus) {
    InSituResonator r = Typical();
    r.topload->heightAboveTopInches = 1e5;
    const InSituCapacitance c = Compute(r);
    EXPECT_NEAR(c.toploadPf / 26.2132795, 1.0, 0.002);
}

// What a builder sees move, each way the physics says: a grounded strike
// rail or a nearer ground adds capacitance to ground and lowers the
// resonance.
TEST(InSituCapacitance, GroundedMetalNearerLowersTheResonance) {
    const InSituCapacitance base = Compute(Typical());

    InSituResonator railed = Typical();
    railed.strikeRail = InSituStrikeRail{30, 2, 0.5};
    const InSituCapacitance rail = Compute(railed);
    EXPECT_GT(rail.totalPf, base.totalPf);
    EXPECT_LT(rail.resonanceKilohertz, base.resonanceKilohertz);
    EXPECT_LT(rail.aloneResonanceKilohertz, base.aloneResonanceKilohertz);

    InSituResonator raised = Typical();
    raised.groundBelowBaseInches = 36;
    const InSituCapacitance high = Compute(raised);
    EXPECT_LT(high.totalPf, base.totalPf);
    EXPECT_GT(high.aloneResonanceKilohertz, base.aloneResonanceKilohertz);
}

// The room's wall stands on the floor, grounded, outside everything: up to
// five of its radii above the resonator's top without a ceiling (its panels
// finest at that top), to the ceiling with one, in a third piece where the
// ceiling lies farther than that.
TEST(InSituModel, TheWallStandsOnTheFloorUpToTheCeiling) {
    InSituResonator r = Typical();  // its top the toroid's, 26 in up
    r.wallRadiusInches = 40;
    const auto wall = [](const InSituResonator& room) {
        std::vector<SurfaceCurve> pieces;
        for (const SurfaceCurve& c : InSituModel(room, true)) {
            if (c.conductor == 4) pieces.push_back(c);
        }
        return pieces;
    };
    const auto expectPiece = [](const SurfaceCurve& c, double fromInches, double toInches) {
        EXPECT_DOUBLE_EQ(c.rMetres, 40 * kMetresPerInch);
        EXPECT_DOUBLE_EQ(c.endRMetres, 40 * kMetresPerInch);
        EXPECT_NEAR(c.zMetres, fromInches * kMetresPerInch, 1e-12);
        EXPECT_NEAR(c.endZMetres, toInches * kMetresPerInch, 1e-12);
        EXPECT_EQ(c.startVolts, 0.0);
        EXPECT_EQ(c.endVolts, 0.0);
    };
    const std::vector<SurfaceCurve> open = wall(r);
    ASSERT_EQ(open.size(), 2u);
    expectPiece(open[0], 0, 26);
    expectPiece(open[1], 226, 26);
    EXPECT_EQ(open[1].spacing, PanelSpacing::kFinerAtEnd);

    r.ceilingInches = 100;
    const std::vector<SurfaceCurve> low = wall(r);
    ASSERT_EQ(low.size(), 2u);
    expectPiece(low[1], 100, 26);

    r.ceilingInches = 500;
    const std::vector<SurfaceCurve> high = wall(r);
    ASSERT_EQ(high.size(), 3u);
    expectPiece(high[1], 226, 26);
    expectPiece(high[2], 226, 500);
    EXPECT_EQ(InSituCeilingMetres(r), 500 * kMetresPerInch);
}

// A long tube inside a grounded wall, from floor to ceiling: in the middle,
// far from its ends, it is a coaxial line, whose charge per length at the
// potential V is 2 pi e0 V / ln(b / a); with the potential rising linearly
// along it that holds exactly at every height (V'' = 0), so the charge on the
// middle fifth is 2 pi e0 / ln(b / a) times the integral of V over it.
TEST(InSituCapacitance, ALongTubeInsideAGroundedWallIsACoaxialLine) {
    InSituResonator tube;
    tube.secondaryDiameterInches = 2;
    tube.secondaryHeightInches = 200;
    tube.wallRadiusInches = 3;
    tube.ceilingInches = 210;
    const std::vector<SurfaceCurve> curves = InSituModel(tube, false);
    const FieldModel model(curves, true, 4, InSituCeilingMetres(tube));
    std::vector<double> volts;
    for (const PanelPlace& p : model.Panels()) volts.push_back(p.volts);
    const std::vector<double> charges = model.Charges(volts);
    double middle = 0;
    double potentialIntegral = 0;  // volt metres
    for (size_t i = 0; i < charges.size(); ++i) {
        const PanelPlace& p = model.Panels()[i];
        if (p.curve == 0 && p.u0 >= 0.4 && p.u1 <= 0.6) {
            middle += charges[i];
            potentialIntegral += 200 * kMetresPerInch * 0.5 * (p.u1 * p.u1 - p.u0 * p.u0);
        }
    }
    const double perLength = 2 * std::numbers::pi * 8.8541878128 / std::log(3.0);  // pF/m
    EXPECT_NEAR(middle / (perLength * potentialIntegral), 1.0, 1e-4);
}

// A room far off leaves the figures as they were, and the wall without a
// ceiling is tall enough: one far above it, which carries the wall up to
// itself, moves nothing. A nearer ceiling or wall, grounded metal, holds
// charge from the resonator and lowers its resonance.
TEST(InSituCapacitance, TheRoomHoldsChargeOnlyWhereItIsNear) {
    const InSituResonator base = Raised(InSituTopload{24, 6, 0});
    const InSituCapacitance free = Compute(base);
    const auto expectSame = [&free](const InSituCapacitance& c, double tolerance) {
        EXPECT_NEAR(c.resonanceKilohertz / free.resonanceKilohertz, 1.0, tolerance);
        EXPECT_NEAR(c.totalPf / free.totalPf, 1.0, tolerance);
        EXPECT_NEAR(c.toploadPf / free.toploadPf, 1.0, tolerance);
    };
    InSituResonator far = base;
    far.ceilingInches = 19000;
    expectSame(Compute(far), 1e-6);
    far.wallRadiusInches = 19000;
    expectSame(Compute(far), 1e-6);

    InSituResonator open = base;
    open.wallRadiusInches = 30;
    const InSituCapacitance walled = Compute(open);
    InSituResonator capped = open;
    capped.ceilingInches = 62 + 20 * 30;
    const InSituCapacitance walledToTheCeiling = Compute(capped);
    EXPECT_NEAR(walledToTheCeiling.resonanceKilohertz / walled.resonanceKilohertz, 1.0, 1e-5);
    EXPECT_NEAR(walledToTheCeiling.totalPf / walled.totalPf, 1.0, 1e-5);
    EXPECT_LT(walled.resonanceKilohertz, free.resonanceKilohertz);
    EXPECT_GT(walled.totalPf, free.totalPf);

    InSituResonator low = base;
    low.ceilingInches = 70;
    const InSituCapacitance ceiling = Compute(low);
    EXPECT_LT(ceiling.resonanceKilohertz, free.resonanceKilohertz);
    EXPECT_GT(ceiling.toploadPf, free.toploadPf);
}

// A flat spiral of 10 turns, 14 to 32 in across in 0.25 in tube, its plane
// `belowBaseInches` under the winding's base.
std::vector<InSituRing> Spiral(double belowBaseInches) {
    std::vector<InSituRing> rings;
    for (double d = 14; d < 33; d += 2) rings.push_back({d, -belowBaseInches, 0.25});
    return rings;
}

// The primary's turns are grounded metal beside the winding's base: a short
// coil standing a little above them resonates lower and holds more charge
// with them than without. Far away they leave the figures as they were.
TEST(InSituCapacitance, ThePrimarysRingsStandInTheField) {
    InSituResonator shortCoil;
    shortCoil.secondaryDiameterInches = 10;
    shortCoil.secondaryHeightInches = 10;
    shortCoil.groundBelowBaseInches = 6;
    const InSituCapacitance bare = Compute(shortCoil);

    InSituResonator near = shortCoil;
    near.primaryRings = Spiral(1);
    const std::vector<SurfaceCurve> curves = InSituModel(near, true);
    ASSERT_EQ(curves.size(), 11u);
    EXPECT_DOUBLE_EQ(curves.back().rMetres, 16 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(curves.back().zMetres, 5 * kMetresPerInch);
    EXPECT_DOUBLE_EQ(curves.back().radiusMetres, 0.125 * kMetresPerInch);
    EXPECT_EQ(curves.back().endVolts, 0.0);
    EXPECT_EQ(curves.back().conductor, 3);
    const InSituCapacitance with = Compute(near);
    EXPECT_GT(with.totalPf, bare.totalPf * 1.02);
    EXPECT_LT(with.resonanceKilohertz, bare.resonanceKilohertz * 0.99);

    InSituResonator far = shortCoil;
    far.primaryRings = Spiral(-1e7);  // ten million inches above the base
    const InSituCapacitance away = Compute(far);
    EXPECT_NEAR(away.resonanceKilohertz / bare.resonanceKilohertz, 1.0, 1e-6);
    EXPECT_NEAR(away.totalPf / bare.totalPf, 1.0, 1e-6);
}

// A former's wall inside the winding holds the field in a dielectric where
// the winding's inner face sees it, adding capacitance: the more the thicker
// and the higher its permittivity, least under a topload that holds most of
// the charge itself. At a permittivity of 1 the wall is left out of the
// field: the same bits as without it.
TEST(InSituCapacitance, AFormersWallLowersTheResonance) {
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "under the toroid" : "bare");
        InSituResonator r = Raised(loaded ? std::optional(InSituTopload{24, 6, 0}) : std::nullopt);
        const InSituCapacitance air = Compute(r);
        r.former = InSituFormer{0.25, 1};
        const InSituCapacitance same = Compute(r);
        EXPECT_EQ(same.resonanceKilohertz, air.resonanceKilohertz);
        EXPECT_EQ(same.totalPf, air.totalPf);
        EXPECT_EQ(same.toploadPf, air.toploadPf);
        EXPECT_EQ(same.panels, air.panels);
        double before = air.resonanceKilohertz;
        for (const InSituFormer former : {InSituFormer{0.125, 3}, InSituFormer{0.25, 3},
                                          InSituFormer{0.25, 6}, InSituFormer{0.5, 6}}) {
            SCOPED_TRACE(testing::Message()
                         << former.wallInches << " in, E " << former.permittivity);
            r.former = former;
            const InSituCapacitance c = Compute(r);
            EXPECT_TRUE(c.converged);
            EXPECT_LT(c.resonanceKilohertz, before);
            EXPECT_GT(c.secondaryAlonePf, air.secondaryAlonePf);
            before = c.resonanceKilohertz;
        }
        // Under the toroid the winding holds little of the charge, and the
        // wall moves the resonance far less than on the bare coil.
        const double shift = before / air.resonanceKilohertz - 1;
        EXPECT_LT(shift, loaded ? -0.002 : -0.02);
        if (loaded) {
            EXPECT_GT(shift, -0.01);
        }
    }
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
        EXPECT_THROW(Compute(r), std::runtime_error);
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
        {"primary through the ground", with([](auto& r) {
             r.primaryRings = {{10, 0.1, 0.25}};
         }),
         kLsMicrohenries, "the primary must stay above the ground plane"},
        {"primary on the winding", with([](auto& r) {
             r.primaryRings = {{4.6, 5, 0.25}};
         }),
         kLsMicrohenries, "the primary touches the secondary"},
        {"primary under the winding's base", with([](auto& r) {
             r.groundBelowBaseInches = 10;
             r.primaryRings = {{4.5, -0.1, 0.25}};
         }),
         kLsMicrohenries, "the primary touches the secondary"},
        {"primary in the toroid", with([](auto& r) {
             r.primaryRings = {{18, 23, 0.25}};
         }),
         kLsMicrohenries, "the primary touches the topload"},
        {"primary on the rail", with([](auto& r) {
             r.primaryRings = {{30, 2.2, 0.25}};
         }),
         kLsMicrohenries, "the primary touches the strike rail"},
        {"turns wound touching", with([](auto& r) {
             r.primaryRings = {{10, 5, 0.25}, {10, 5.25, 0.25}};
         }),
         kLsMicrohenries, "the primary's turns touch one another"},
        {"wire wider than the turn", with([](auto& r) {
             r.primaryRings = {{10, 5, 10}};
         }),
         kLsMicrohenries, "the primary's wire must be narrower than its turns"},
        {"no wire", with([](auto& r) {
             r.primaryRings = {{10, 5, 0}};
         }),
         kLsMicrohenries, "the primary's diameters must be positive"},
        {"ceiling on the floor", with([](auto& r) { r.ceilingInches = 0; }), kLsMicrohenries,
         "the ceiling's height must be positive"},
        {"ceiling below the winding's top", with([](auto& r) { r.ceilingInches = 19; }),
         kLsMicrohenries, "the ceiling must stand above the winding's top"},
        {"ceiling on the toroid's top", with([](auto& r) { r.ceilingInches = 26; }),
         kLsMicrohenries, "the ceiling must stand above the topload"},
        {"ceiling through the rail", with([](auto& r) {
             r.strikeRail = InSituStrikeRail{40, 30, 0.5};
             r.ceilingInches = 30.1;
         }),
         kLsMicrohenries, "the ceiling must stand above the strike rail"},
        {"ceiling below the primary", with([](auto& r) {
             r.primaryRings = {{10, 40, 0.25}};
             r.ceilingInches = 35;
         }),
         kLsMicrohenries, "the ceiling must stand above the primary"},
        {"wall of no radius", with([](auto& r) { r.wallRadiusInches = -5; }), kLsMicrohenries,
         "the wall's radius must be positive"},
        {"wall inside the winding", with([](auto& r) { r.wallRadiusInches = 2; }), kLsMicrohenries,
         "the wall must stand outside the secondary"},
        {"wall on the toroid's rim", with([](auto& r) { r.wallRadiusInches = 12; }),
         kLsMicrohenries, "the wall must stand outside the topload"},
        {"wall through the rail", with([](auto& r) { r.wallRadiusInches = 15.1; }), kLsMicrohenries,
         "the wall must stand outside the strike rail"},
        {"wall inside the primary", with([](auto& r) {
             r.primaryRings = {{40, 5, 0.25}};
             r.wallRadiusInches = 20;
         }),
         kLsMicrohenries, "the wall must stand outside the primary"},
        {"former without a wall", with([](auto& r) {
             r.former = InSituFormer{0, 3};
         }),
         kLsMicrohenries, "the former's wall must be thicker than 0"},
        {"former solid", with([](auto& r) {
             r.former = InSituFormer{2.25, 3};
         }),
         kLsMicrohenries, "the former's wall must be thinner than the secondary's radius"},
        {"former below air", with([](auto& r) {
             r.former = InSituFormer{0.25, 0.5};
         }),
         kLsMicrohenries, "the former's permittivity must be 1 or more"},
        {"former of no number", with([](auto& r) {
             r.former = InSituFormer{0.25, std::nan("")};
         }),
         kLsMicrohenries, "the former's permittivity must be 1 or more"},
        {"toroid seated on the former", with([](auto& r) {
             r.former = InSituFormer{0.5, 3};
             r.topload = InSituTopload{5, 1, 0};
         }),
         kLsMicrohenries, "the topload touches the former"},
        {"ceiling on the former", with([](auto& r) {
             r.former = InSituFormer{0.5, 3};
             r.topload.reset();
             r.strikeRail.reset();
             r.ceilingInches = 20.25;
         }),
         kLsMicrohenries, "the ceiling must stand above the former"},
        {"primary inside the former", with([](auto& r) {
             r.former = InSituFormer{0.5, 3};
             r.primaryRings = {{3.8, 5, 0.25}};
         }),
         kLsMicrohenries, "the primary touches the former"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InSituProblem(c.resonator, c.ls).value_or(""), c.problem);
        try {
            Compute(c.resonator, c.ls);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.problem);
        }
    }
    InSituResonator lowered = Typical();
    lowered.topload->heightAboveTopInches = -10;  // the coil's top inside the toroid's hole
    EXPECT_EQ(InSituProblem(lowered, kLsMicrohenries), std::nullopt);
}

}  // namespace
}  // namespace tavro::resonator
