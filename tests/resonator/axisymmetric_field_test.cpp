#include "resonator/axisymmetric_field.h"

#include <gtest/gtest.h>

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

// The ceiling's images: the sphere between the planes in 128 panels meets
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
    const double floorAlone = SolveField(ball, true, 4).conductors[0].chargePc;
    const double farCeiling = SolveField(ball, true, 4, 1000.0).conductors[0].chargePc;
    EXPECT_NEAR(farCeiling / floorAlone, 1.0, 1e-10);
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
