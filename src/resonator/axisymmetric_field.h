#pragma once
// The electrostatic field of conductors that are surfaces of revolution about
// one vertical axis, by boundary elements.
//
// Each surface is drawn by its generating curve in the (r, z) half-plane (a
// straight segment or a circular arc) and cut into panels, each of which is a
// ring-shaped band carrying a uniform surface charge. A ring of charge q and
// radius r at height z has, at (r0, z0), the potential
//   q / (4 pi e0) (2 / pi) K(k) / rho+,   rho+^2 = (r + r0)^2 + (z - z0)^2,
//   1 - k^2 = ((r - r0)^2 + (z - z0)^2) / rho+^2,
// with K the complete elliptic integral of the first kind. The potential at
// the middle of every panel is set to the surface's prescribed value, and one
// dense solve gives the panels' charges (collocation).
//
// The integral over each panel runs by Gauss-Legendre quadrature, with more
// points the nearer the panel lies to the point where the potential is taken
// and the panel halved until it lies at least its own length away. On a
// panel's own middle K grows as -ln(distance): there the logarithm is taken
// out and integrated exactly, and the smooth rest by quadrature on the two
// halves. A ground plane at z = 0 enters by images: each ring's mirror image
// below the plane, with the opposite charge, keeps the plane at potential 0
// exactly, however far it extends. A grounded ceiling at z = H above that
// plane adds the images of the pair of planes: every ring at z has images at
// 2nH + z with its own charge and at 2nH - z with the opposite one, n every
// integer (see CeilingImages in the source for how they are summed).
//
// A curve may instead be the boundary between two dielectrics (a former's
// wall in air), which carries no free charge. There the unknown is the bound
// surface charge sigma, and the condition is that the normal flux goes on
// across it: eps1 E_n,1 = eps2 E_n,2. With n the curve's normal from side 1
// to side 2 and E_pv the normal field of every charge but the panel's own
// sheet (the principal value at its middle), E_n = E_pv -/+ sigma / (2 e0)
// on the two sides, so that
//   (eps1 + eps2) sigma / (2 e0) = (eps1 - eps2) E_pv.
// The normal field of a ring (r, z) at (r0, z0), dz = z0 - z, rho- the
// distance to the ring's own circle, is
//   E_r = q / (4 pi e0) (1 / (pi r0 rho+)) (K - (r^2 - r0^2 + dz^2) E / rho-^2)
//   E_z = q / (4 pi e0) (2 / pi) dz E / (rho+ rho-^2),
// with E the complete elliptic integral of the second kind. On a panel's own
// middle it grows as -n_r ln(distance) / (4 pi r0), which is taken out and
// integrated exactly as for the potential.
//
// A conductor may have a dielectric on one side or both (a winding on its
// former). The model's charge is then the total, free and bound together,
// and what a conductor carries and what its energy counts is the free
// charge: on each face the total charge times that side's permittivity.
// The faces' totals follow from the sheet's total sigma and E_pv along the
// normal n from the left side to the right: sigma_right = sigma / 2 + e0 E_pv,
// sigma_left = sigma / 2 - e0 E_pv, so that the free charge is
//   sigma (eps_left + eps_right) / 2 + e0 E_pv (eps_right - eps_left).
// On a closed conductor all of the charge lies on its outer face, E_pv is
// sigma / (2 e0) there, and this is eps_outside sigma whatever the inside's
// permittivity.
//
// Everything is double precision; lengths in metres, potentials in volts,
// charges in picocoulombs (so a charge per volt is a capacitance in
// picofarads), e0 = 8.8541878128e-12 F/m.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavro::resonator {

// How the panels of a curve are spaced along it. Where a surface ends in a
// free edge (a disc's rim, the ends of an open tube) the charge density grows
// without bound toward it, and panels that shrink toward the edge (cosine
// spacing) keep the error of a uniform density per panel small.
enum class PanelSpacing {
    kUniform,
    kFinerAtBothEnds,  // both ends are free edges
    kFinerAtEnd,       // the end (not the start) is a free edge
};

// The potential along a curve, from `startVolts` at its start to `endVolts`
// at its end, at the fraction u of its length: linear in u, or rising as
// sin(pi u / 2) (a quarter wave standing on the curve).
enum class PotentialProfile { kLinear, kQuarterWave };

// What a curve's surface is: a conductor at the potential set on it, or the
// boundary between two dielectrics (no potential is set; its charge is bound).
enum class SurfaceKind { kConductor, kDielectricBoundary };

// One generating curve with its potential and the conductor it belongs to.
// Build it with Segment or Arc below; r >= 0 throughout.
struct SurfaceCurve {
    bool arc = false;
    // A segment runs from (r, z) to (endR, endZ); an arc is centred on (r, z)
    // with the radius given, and runs from the first angle to the second
    // (radians, counted from the outward r direction toward +z).
    double rMetres = 0;
    double zMetres = 0;
    double endRMetres = 0;
    double endZMetres = 0;
    double radiusMetres = 0;
    double fromRadians = 0;
    double toRadians = 0;

    int32_t panels = 1;  // before any doubling (see SolveField)
    PanelSpacing spacing = PanelSpacing::kUniform;
    double startVolts = 0;
    double endVolts = 0;
    PotentialProfile profile = PotentialProfile::kLinear;
    int32_t conductor = 0;  // index into FieldSolution::conductors; a conductor's only
    SurfaceKind kind = SurfaceKind::kConductor;
    // The relative permittivity on either side of the curve, seen from its
    // start looking along it: on a segment rising in z the left is toward the
    // axis, on an arc drawn counterclockwise (its angle growing) the left is
    // toward its centre. Inside a closed conductor the value plays no part.
    double permittivityLeft = 1;
    double permittivityRight = 1;
};

SurfaceCurve Segment(double rMetres, double zMetres, double endRMetres, double endZMetres);
SurfaceCurve Arc(double centreRMetres, double centreZMetres, double radiusMetres,
                 double fromRadians, double toRadians);

// What the field gives for one conductor (all of its curves).
struct ConductorCharge {
    double chargePc = 0;  // its whole charge
    // Each panel's charge times its potential, summed: for potentials per
    // volt of a reference, the conductor's share of 2 W / V^2 (W the field's
    // energy), in picofarads. Equal to the charge on a conductor at 1 V.
    double chargeTimesPotentialPc = 0;
};

struct FieldSolution {
    std::vector<ConductorCharge> conductors;  // by conductor index (free charge)
    int32_t panels = 0;                       // of the last model solved
    // SolveConvergedField: the largest relative change of any conductor's
    // chargeTimesPotentialPc at the last doubling, and whether it fell below
    // the tolerance before the panel limit.
    double change = 0;
    bool converged = false;
};

// One panel of a model: which curve it belongs to, the part of that curve it
// covers (fractions of its length), and the potential set at its middle.
struct PanelPlace {
    int32_t curve = 0;  // index into the model's curves
    int32_t conductor = 0;
    double u0 = 0;
    double u1 = 0;
    double volts = 0;         // the curve's own potential at the middle
    bool dielectric = false;  // on a dielectric boundary: no potential set, its charge bound
};

// A model cut into panels, its influence matrix factorized once, so that the
// panels' charges for any potentials set on them cost one back-substitution
// each: the capacitance coefficients of a conductor's parts.
class FieldModel {
public:
    // Every curve cut into `panelFactor` times its own panel count, above a
    // grounded plane at z = 0 or in free space, and under a grounded ceiling
    // at z = `ceilingMetres` when one is given (see SolveField).
    FieldModel(std::span<const SurfaceCurve> curves, bool groundPlane, int32_t panelFactor,
               std::optional<double> ceilingMetres = std::nullopt);
    ~FieldModel();
    FieldModel(FieldModel&&) noexcept;
    FieldModel& operator=(FieldModel&&) noexcept;

    const std::vector<PanelPlace>& Panels() const { return places_; }
    // Each panel's charge (pC) for the potential given at each panel's middle
    // (volts, in the order of Panels(); those of dielectric panels are not
    // used): a conductor panel's free charge, a dielectric panel's bound
    // charge. Throws std::runtime_error when the model has no finite
    // solution.
    std::vector<double> Charges(std::span<const double> volts) const;

private:
    struct Factors;
    std::vector<PanelPlace> places_;
    std::unique_ptr<Factors> factors_;
};

// The field with every curve cut into `panelFactor` times its own panel
// count, above a grounded plane at z = 0 (every curve then lies at z >= 0)
// or in free space. With `ceilingMetres` (only with the ground plane) a
// second grounded plane stands at that height, every curve below it. Curves
// must not cross or touch one another, except at a shared end.
FieldSolution SolveField(std::span<const SurfaceCurve> curves, bool groundPlane,
                         int32_t panelFactor, std::optional<double> ceilingMetres = std::nullopt);

// SolveField with the panel counts doubled (factor 1, 2, 4, ...) until no
// conductor's chargeTimesPotentialPc moves by `tolerance` (relative) or more
// from one model to the next, or the next model would exceed `panelLimit`
// panels; the finest model's solution, with its change and whether it
// converged. Conductors at potential 0 throughout take no part in the test.
FieldSolution SolveConvergedField(std::span<const SurfaceCurve> curves, bool groundPlane,
                                  double tolerance, int32_t panelLimit,
                                  std::optional<double> ceilingMetres = std::nullopt);

}  // namespace tavro::resonator
