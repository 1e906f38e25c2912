#include "resonator/axisymmetric_field.h"

#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::resonator {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEpsilon0Pc = 8.8541878128;  // picofarads per metre
constexpr double kMetresPerInch = 0.0254;

SurfaceCurve AtOneVolt(SurfaceCurve c, int32_t panels, PanelSpacing spacing) {
    c.panels = panels;
    c.spacing = spacing;
    c.startVolts = c.endVolts = 1;
    return c;
}

SurfaceCurve Sphere(double radiusMetres, double centreZMetres) {
    return AtOneVolt(Arc(0, centreZMetres, radiusMetres, -kPi / 2, kPi / 2), 8,
                     PanelSpacing::kUniform);
}

SurfaceCurve Torus(double outsideInches, double tubeInches) {
    const double tube = 0.5 * tubeInches * kMetresPerInch;
    const double centre = 0.5 * (outsideInches - tubeInches) * kMetresPerInch;
    return AtOneVolt(Arc(centre, 0, tube, -kPi, kPi), 8, PanelSpacing::kUniform);
}

// A sphere of radius R whose centre stands h above a grounded plane, by its
// image series: C = 4 pi e0 R sinh(a) sum(n >= 1) 1 / sinh(n a), cosh a = h/R.
double SphereOverPlanePf(double radiusMetres, double heightMetres) {
    const double a = std::acosh(heightMetres / radiusMetres);
    double sum = 0;
    for (int n = 1; n < 400; ++n) {
        sum += 1.0 / std::sinh(n * a);
    }
    return 4.0 * kPi * kEpsilon0Pc * radiusMetres * std::sinh(a) * sum;
}

// A sphere of 10 cm, centre 15 cm above the floor, under a grounded ceiling
// 40 cm (2 cm over the ball: 27 cm) up, by its multipoles against the planes'
// images summed as zeta functions (sphere_between_planes_reference.py).
constexpr double kSphereUnderCeiling40Pf = 18.2388517427;
constexpr double kSphereUnderCeiling27Pf = 24.3291309896;
constexpr double kCoatedUnderCeiling30Pf = 10.7282644492;
constexpr double kCoatedUnderCeiling25Pf = 12.3926149449;

// The doubled models against exact capacitances, each within 0.2 %. The tori
// by their toroidal-harmonic series, C = 8 e0 c sum(n >= 0) eps_n
// Q_{n-1/2}(R/a) / P_{n-1/2}(R/a), c = sqrt(R^2 - a^2), eps_0 = 1, else 2;
// summed to 60 terms at 30 digits (mpmath: legenq(n - 0.5, 0, x, type=3) /
// legenp(n - 0.5, 0, x, type=3)): 6.1377234 pF for 6 x 1 in and 26.2132795
// pF for 24 x 6 in, the 6.14 and 26.21 of the published tables.
TEST(AxisymmetricField, DoubledModelsMeetTheExactCapacitances) {
    struct Case {
        std::string name;
        SurfaceCurve curve;
        bool groundPlane;
        double exactPf;
        std::optional<double> ceilingMetres = std::nullopt;
    };
    const Case cases[] = {
        {"sphere, 10 cm", Sphere(0.1, 0), false, 4.0 * kPi * kEpsilon0Pc * 0.1},
        {"torus 6 x 1 in", Torus(6, 1), false, 6.1377234},
        {"torus 24 x 6 in", Torus(24, 6), false, 26.2132795},
        {"sphere 10 cm, centre 15 cm over ground", Sphere(0.1, 0.15), true,
         SphereOverPlanePf(0.1, 0.15)},
        {"sphere 10 cm, centre 15 cm over ground, ceiling at 40 cm", Sphere(0.1, 0.15), true,
         kSphereUnderCeiling40Pf, 0.4},
        {"thin disc, 10 cm", AtOneVolt(Segment(0, 0, 0.1, 0), 8, PanelSpacing::kFinerAtEnd), false,
         8.0 * kEpsilon0Pc * 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SurfaceCurve> curves = {c.curve};
        const FieldSolution s =
            SolveConvergedField(curves, c.groundPlane, 1e-3, 2048, c.ceilingMetres);
        EXPECT_TRUE(s.converged);
        EXPECT_LT(s.change, 1e-3);
        EXPECT_NEAR(s.conductors[0].chargePc / c.exactPf, 1.0, 0.002);
    }
}

// A sphere's charge lies uniformly on it, which uniform panels on its exact
// arcs represent without error: all that is left is the quadrature, the
// self panels' logarithm and the halved near panels. Eight panels give
// 4 pi e0 R to better than 1e-7.
TEST(AxisymmetricField, OnASphereOnlyTheQuadratureErrs) {
    const std::vector<SurfaceCurve> curves = {Sphere(0.1, 0)};
    const double exact = 4.0 * kPi * kEpsilon0Pc * 0.1;
    for (const int32_t factor : {1, 4}) {
        const FieldSolution s = SolveField(curves, false, factor);
        EXPECT_EQ(s.panels, 8 * factor);
        EXPECT_NEAR(s.conductors[0].chargePc / exact, 1.0, 1e-7) << factor;
    }
}

// Two concentric spheres, the inner (radius a) at 1 V, the outer (b)
// grounded: C = 4 pi e0 a b / (b - a); the outer carries the opposite charge
// and, at 0 V, none of the energy sum. Each conductor keeps its own sums; as
// on one sphere only the quadrature errs (here some 1e-6, the gap being only
// a few panel lengths wide).
TEST(AxisymmetricField, EachConductorKeepsItsOwnCharge) {
    SurfaceCurve inner = Sphere(0.05, 0);
    SurfaceCurve outer = Sphere(0.1, 0);
    outer.startVolts = outer.endVolts = 0;
    outer.conductor = 1;
    const std::vector<SurfaceCurve> curves = {inner, outer};
    const double exact = 4.0 * kPi * kEpsilon0Pc * 0.05 * 0.1 / 0.05;
    const FieldSolution s = SolveField(curves, false, 2);
    ASSERT_EQ(s.conductors.size(), 2u);
    EXPECT_NEAR(s.conductors[0].chargePc / exact, 1.0, 1e-5);
    EXPECT_NEAR(s.conductors[0].chargeTimesPotentialPc / exact, 1.0, 1e-5);
    EXPECT_NEAR(s.conductors[1].chargePc / exact, -1.0, 1e-5);
    EXPECT_EQ(s.conductors[1].chargeTimesPotentialPc, 0.0);
}

// The ceiling's images (sphere_between_planes_reference.py for the exact
// figures): the sphere between the planes in 128 panels meets
// the multipoles to some 1e-7 (5e-8 and 1.2e-7 measured; the error falls
// eightfold with each doubling, so it is the panels', not the image sum's),
// the ceiling 2 cm over the ball as well as 25 cm; a ceiling 1 km up leaves
// the floor alone's figure.
TEST(AxisymmetricField, ACeilingAddsTheImagesOfThePairOfPlanes) {
    const std::vector<SurfaceCurve> ball = {Sphere(0.1, 0.15)};
    for (const auto& [ceiling, exact] :
         {std::pair(0.4, kSphereUnderCeiling40Pf), std::pair(0.27, kSphereUnderCeiling27Pf)}) {
        const FieldSolution s = SolveField(ball, true, 16, ceiling);
        EXPECT_NEAR(s.conductors[0].chargePc / exact, 1.0, 3e-7) << ceiling;
    }
    // Coated: a 5 cm sphere in a shell to 8 cm of permittivity 3, centre
    // 15 cm up, under ceilings at 30 and 25 cm: the images reach the shell's
    // bound charge and the sphere's coated face too. Its panels' error falls
    // fourfold with each doubling (5e-5 and 1.2e-5 at 32 and 64 panels under
    // 30 cm); taken out of the two, what is left is the images' and is below
    // 1e-6.
    SurfaceCurve core = Sphere(0.05, 0.15);
    core.permittivityRight = 3;
    SurfaceCurve coat = Arc(0, 0.15, 0.08, -kPi / 2, kPi / 2);
    coat.kind = SurfaceKind::kDielectricBoundary;
    coat.panels = 8;
    coat.permittivityLeft = 3;
    const std::vector<SurfaceCurve> coated = {core, coat};
    for (const auto& [ceiling, exact] :
         {std::pair(0.3, kCoatedUnderCeiling30Pf), std::pair(0.25, kCoatedUnderCeiling25Pf)}) {
        const double coarse = SolveField(coated, true, 4, ceiling).conductors[0].chargePc;
        const double fine = SolveField(coated, true, 8, ceiling).conductors[0].chargePc;
        EXPECT_NEAR((4 * fine - coarse) / 3 / exact, 1.0, 1e-6) << ceiling;
    }
    const double floorAlone = SolveField(ball, true, 4).conductors[0].chargePc;
    const double farCeiling = SolveField(ball, true, 4, 1000.0).conductors[0].chargePc;
    EXPECT_NEAR(farCeiling / floorAlone, 1.0, 1e-10);
}

SurfaceCurve Dielectric(SurfaceCurve c, int32_t panels, double left, double right) {
    c.kind = SurfaceKind::kDielectricBoundary;
    c.panels = panels;
    c.spacing = PanelSpacing::kFinerAtBothEnds;
    c.permittivityLeft = left;
    c.permittivityRight = right;
    return c;
}

// A conducting sphere (radius a, 1 V) coated by a dielectric shell out to b:
// C = 4 pi e0 / ((1/a - 1/b) / E + 1/b). Both charges are uniform, so only
// the quadrature errs, and the conductor's free charge comes through the
// normal field at its face (its inside left at 1), which on a closed body
// must give E times its total charge.
TEST(AxisymmetricField, ACoatedSphereMeetsItsExactCapacitance) {
    const double a = 0.05;
    const double b = 0.08;
    for (const double e : {1.0, 2.6, 10.0}) {
        SurfaceCurve sphere = Sphere(a, 0);
        sphere.permittivityRight = e;
        const std::vector<SurfaceCurve> curves = {
            sphere, Dielectric(Arc(0, 0, b, -kPi / 2, kPi / 2), 8, e, 1)};
        const double exact = 4.0 * kPi * kEpsilon0Pc / ((1 / a - 1 / b) / e + 1 / b);
        for (const int32_t factor : {1, 4}) {
            const FieldSolution s = SolveField(curves, false, factor);
            ASSERT_EQ(s.conductors.size(), 1u);
            EXPECT_NEAR(s.conductors[0].chargePc / exact, 1.0, 1e-6) << e << " x" << factor;
            EXPECT_NEAR(s.conductors[0].chargeTimesPotentialPc / exact, 1.0, 1e-6);
        }
    }
}

// A long coaxial pair, the inner an open tube (radius a) at 1 V, the outer a
// grounded closed can (radius c, its ends discs), so that no charge lies
// outside it; a dielectric coat over the inner tube's length, flat at its
// ends, between b and one of the tubes. Per length on the middle,
//   C' = 2 pi e0 / (ln(b/a) / E + ln(c/b))   coating the inner tube,
//   C' = 2 pi e0 / (ln(b/a) + ln(c/b) / E)   coating the can's inside,
// and each tube's free charge there is +C' and -C' per volt. The coated
// face is the inner tube's outside in the one case and the can's inside in
// the other (a winding on its former): the normal field at the sheet tells
// that face's charge from the other's.
TEST(AxisymmetricField, CoatedCoaxialTubesMeetTheirExactCapacitance) {
    constexpr double a = 0.01;
    constexpr double b = 0.015;
    constexpr double c = 0.025;
    constexpr double length = 0.5;
    constexpr double end = 0.05;  // from each end of the can to the inner tube's
    constexpr double e = 3;
    for (const bool coatedInner : {true, false}) {
        SCOPED_TRACE(coatedInner ? "inner tube coated" : "can coated inside");
        SurfaceCurve inner =
            AtOneVolt(Segment(a, end, a, length - end), 64, PanelSpacing::kFinerAtBothEnds);
        const auto grounded = [](SurfaceCurve curve, int32_t panels) {
            curve.panels = panels;
            curve.conductor = 1;
            return curve;
        };
        SurfaceCurve wall = grounded(Segment(c, end, c, length - end), 64);
        wall.spacing = PanelSpacing::kFinerAtBothEnds;
        (coatedInner ? inner.permittivityRight : wall.permittivityLeft) = e;
        const double r0 = coatedInner ? a : b;
        const double r1 = coatedInner ? b : c;
        const std::vector<SurfaceCurve> curves = {
            inner,
            wall,
            grounded(Segment(c, 0, c, end), 8),
            grounded(Segment(c, length - end, c, length), 8),
            grounded(Segment(0, 0, c, 0), 8),
            grounded(Segment(0, length, c, length), 8),
            Dielectric(Segment(b, end, b, length - end), 64, coatedInner ? e : 1,
                       coatedInner ? 1 : e),
            Dielectric(Segment(r0, end, r1, end), 8, e, 1),
            Dielectric(Segment(r0, length - end, r1, length - end), 8, 1, e)};
        const double exact = coatedInner
                                 ? 2 * kPi * kEpsilon0Pc / (std::log(b / a) / e + std::log(c / b))
                                 : 2 * kPi * kEpsilon0Pc / (std::log(b / a) + std::log(c / b) / e);
        const FieldModel model(curves, false, 2);
        std::vector<double> volts;
        for (const PanelPlace& p : model.Panels()) volts.push_back(p.volts);
        const std::vector<double> charges = model.Charges(volts);
        // Per length over the middle fifth of both tubes, panel by panel.
        double q[2] = {0, 0};
        double height[2] = {0, 0};
        for (size_t j = 0; j < charges.size(); ++j) {
            const PanelPlace& p = model.Panels()[j];
            if (p.curve > 1 || p.u0 < 0.4 || p.u1 > 0.6) continue;
            q[p.curve] += charges[j];
            height[p.curve] += (p.u1 - p.u0) * (length - 2 * end);
        }
        EXPECT_NEAR(q[0] / height[0] / exact, 1.0, 1e-5);
        EXPECT_NEAR(q[1] / height[1] / exact, -1.0, 1e-5);
    }
}

// Eigen blocks a large factorization by the processor's caches, and the
// blocks order the sums: the charges must come out the same to the bit
// whatever caches the processor (or the page's core) reports.
TEST(AxisymmetricField, ChargesDoNotDependOnTheProcessorsCaches) {
    SurfaceCurve tube = Segment(0.05, 0.0, 0.05, 0.5);
    tube.panels = 600;
    tube.startVolts = 0;
    tube.endVolts = 1;
    const std::vector<SurfaceCurve> curves = {tube};
    const auto charges = [&curves](std::ptrdiff_t l1, std::ptrdiff_t l2, std::ptrdiff_t l3) {
        Eigen::setCpuCacheSizes(l1, l2, l3);
        const FieldModel model(curves, true, 1);
        std::vector<double> volts;
        for (const PanelPlace& p : model.Panels()) volts.push_back(p.volts);
        return model.Charges(volts);
    };
    const std::vector<double> small = charges(16 * 1024, 512 * 1024, 512 * 1024);
    const std::vector<double> large = charges(1024 * 1024, 16 * 1024 * 1024, 1024 * 1024 * 1024);
    ASSERT_EQ(small.size(), large.size());
    for (size_t j = 0; j < small.size(); ++j) ASSERT_EQ(small[j], large[j]) << "panel " << j;
}

// The doubling stops at the first model that moved less than the tolerance
// from the one before, and says so; a limit that cuts it short leaves the
// last model it reached, marked unconverged. The disc (8 panels first) moves
// 0.27 % from 8 to 16 panels and 0.07 % from 16 to 32.
TEST(AxisymmetricField, DoublingStopsAtTheToleranceOrTheLimit) {
    const std::vector<SurfaceCurve> disc = {
        AtOneVolt(Segment(0, 0, 0.1, 0), 8, PanelSpacing::kFinerAtEnd)};
    const double c16 = SolveField(disc, false, 2).conductors[0].chargePc;
    const double c32 = SolveField(disc, false, 4).conductors[0].chargePc;

    const FieldSolution done = SolveConvergedField(disc, false, 1e-3, 2048);
    EXPECT_TRUE(done.converged);
    EXPECT_EQ(done.panels, 32);
    EXPECT_DOUBLE_EQ(done.change, std::fabs(c32 - c16) / c32);

    const FieldSolution cut = SolveConvergedField(disc, false, 1e-3, 31);
    EXPECT_FALSE(cut.converged);
    EXPECT_EQ(cut.panels, 16);
    EXPECT_GT(cut.change, 1e-3);
}

}  // namespace
}  // namespace tavro::resonator
