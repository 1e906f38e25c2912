#pragma once
// The topload's and the secondary's capacitances in place, by the
// axisymmetric field model: the secondary as an open tube of its diameter and
// height, its surface potential rising along the winding from 0 at the base
// to the top terminal's; the topload a torus at the top terminal's
// potential; a grounded plane below the base (by images); and optionally a
// grounded strike rail, a thin torus around the coil, and the primary's turns
// as grounded rings.
//
// Lengths in inches, capacitances in picofarads (see common/in_situ_results.h
// for what each figure means).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/in_situ_results.h"
#include "resonator/axisymmetric_field.h"

namespace tavro::resonator {

// How the potential rises along the winding: in proportion to the height
// (the static case, a uniform current), or as sin(pi z / 2H), the quarter
// wave of the secondary's own resonance.
enum class WindingPotential { kLinear, kQuarterWave };

struct InSituTopload {
    double outsideDiameterInches = 0;
    double tubeDiameterInches = 0;
    // From the top of the winding up to the underside of the tube; 0 seats
    // the torus on the top. Negative lowers it around the coil.
    double heightAboveTopInches = 0;
};

struct InSituStrikeRail {
    double diameterInches = 0;         // of the circle through the tube's centre
    double heightAboveBaseInches = 0;  // of that circle, above the winding's base
    double tubeDiameterInches = 0.5;   // of the rail's tube or pipe
};

// One turn of the primary as a grounded ring: a torus whose tube is the
// turn's wire.
struct InSituRing {
    double diameterInches = 0;         // of the circle through the wire's centre
    double heightAboveBaseInches = 0;  // of that circle, above the winding's base; may be negative
    double wireDiameterInches = 0;
};

// The tube the winding is wound on: a dielectric shell just inside it, from
// the winding's radius less the wall's thickness out to the winding, over the
// winding's height, with flat ends level with the winding's.
struct InSituFormer {
    double wallInches = 0;
    double permittivity = 1;  // relative; 1 leaves the shell out of the field
};

struct InSituResonator {
    double secondaryDiameterInches = 0;
    double secondaryHeightInches = 0;  // the winding's length
    double groundBelowBaseInches = 0;  // from the ground plane up to the winding's base
    std::optional<InSituTopload> topload;
    std::optional<InSituStrikeRail> strikeRail;
    std::vector<InSituRing> primaryRings;  // none: the primary left out of the field
    std::optional<InSituFormer> former;    // none: the winding in air
    // The room, grounded: a ceiling this high above the ground plane (a
    // second plane, by images), and a cylindrical wall of this radius about
    // the coil's axis, standing on the floor (see InSituModel for its height).
    std::optional<double> ceilingInches;
    std::optional<double> wallRadiusInches;
    WindingPotential potential = WindingPotential::kLinear;
    // A streamer as the capacitance it adds at the top terminal (picofarads;
    // 0: none), beside the field.
    double streamerPf = 0;
};

// Each model's panels are doubled until its capacitances move less than this
// (relative) from one doubling to the next, up to the panel limit.
constexpr double kInSituTolerance = 0.001;
constexpr int32_t kInSituPanelLimit = 2048;

// What is wrong with the resonator or the inductance, as a sentence, or
// nothing when both can be modelled: every size positive and finite, the
// topload's tube narrower than its outside diameter, nothing below the ground
// plane or at or above the ceiling, nothing at or beyond the wall, and no two
// bodies touching or crossing.
std::optional<std::string> InSituProblem(const InSituResonator& resonator, double lsMicrohenries);

// The field model's curves, ground plane at z = 0: the winding (conductor
// 0), the topload when asked for and present (1), the strike rail when
// present (2), the primary's rings (3, all one conductor), the former's
// faces (dielectric boundaries: its inner wall, its top, and its bottom
// unless it stands on the ground plane) when its permittivity is not 1, and
// the room's wall (4), each at its coarsest panel count. The wall reaches
// from the floor to the ceiling; without one, to kWallRadiiAboveTop of its
// radii above the resonator's highest point, where the field inside a
// grounded tube has fallen as exp(-2.405 z / radius), to some 6e-6 of its
// value at the top.
std::vector<SurfaceCurve> InSituModel(const InSituResonator& resonator, bool withTopload);
constexpr double kWallRadiiAboveTop = 5;

// The model's ceiling in metres above the ground plane, when there is one.
std::optional<double> InSituCeilingMetres(const InSituResonator& resonator);

// The capacitance a streamer of this length adds at the top terminal, by a
// builder's published leader model: 0.0667 pF per inch up to 30 in, 0.15 pF
// per inch less 2.5 pF beyond (the two meet at 30 in, 2 pF).
double StreamerCapacitancePf(double lengthInches);

// The winding's currents are taken in this many equal bands of its length.
constexpr int32_t kInSituCurrentBands = 256;

// The lowest mode of the winding in place, with the topload and alone (see
// resonator/winding_mode.h), for the inductance row of the winding's bands
// (microhenries; kInSituCurrentBands of them, summing over every pair to
// Ls). Throws std::runtime_error with InSituProblem's sentence when there is
// one, and when the model has no finite solution.
InSituCapacitance ComputeInSituCapacitance(const InSituResonator& resonator,
                                           std::span<const double> bandInductanceRow);

}  // namespace tavro::resonator
