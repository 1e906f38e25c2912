#pragma once
// The secondary's lowest mode as a distributed resonator: the field's
// capacitance coefficients of the winding against the inductance of the
// currents its charges imply.
//
// The winding's potential V(u), u the fraction of its length from the base
// (at 0 V), is sought in a space of trial profiles: the linear rise u and the
// corrections sin(k pi u), k = 1, 2, ..., which vanish at both ends; the
// topload stands at the winding's top potential V(1), every grounded body at
// 0. For each trial profile the field model gives every panel's charge. The
// current through the winding at u is omega times the charge above u (the
// rest of the winding and the topload), since what leaves the wire between
// two turns is the charge the field holds there. With c the profile's
// coefficients:
//   electric energy    W_e = c^T C c / 2,       C_ij = sum(V_i q_j)
//   magnetic energy    W_m = omega^2 c^T G c / 2, G_ij = Q_i^T M Q_j
// where q_j are the panels' charges for profile j, Q_j the charge above each
// band of the winding, and M the bands' inductance matrix. At resonance the
// two energies are equal: omega^2 = c^T C c / c^T G c, stationary at the
// modes, and the lowest eigenvalue of C c = omega^2 G c is the lowest mode
// (Rayleigh and Ritz; any one trial profile gives an upper bound on it). The
// mode's profile is what the winding's own currents make it, so the result
// does not depend on an assumed profile.
//
// With the mode scaled to V(1) = 1, its effective capacitance is
// Ceff = c^T C c = 2 W_e / Vtop^2 and its effective inductance
// Leff = 1 / (omega^2 Ceff), so that f = 1 / (2 pi sqrt(Leff Ceff)). Under a
// topload that holds nearly all the charge, every band carries the same
// current and Leff is the whole winding's inductance: the lumped resonance.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "resonator/axisymmetric_field.h"

namespace tavro::resonator {

// Trial profiles of the winding's potential: the linear rise and sine
// corrections, one profile for every four of the winding's panels (a sine
// the panels can resolve), at most this many.
constexpr int32_t kModeProfiles = 16;

struct WindingModeParts {
    int32_t windingCurve = 0;                 // the winding's curve in the model, base to top
    std::optional<int32_t> toploadConductor;  // at the winding's top potential
    // The inductance (microhenries) of a band of the winding, cut into equal
    // bands from base to top, with the band d further along, d = 0, 1, ...
    std::span<const double> bandInductanceRow;
    // A capacitance to ground at the top terminal, beside the field (a
    // streamer): it holds its charge at the top's potential.
    double addedTopPf = 0;
};

struct WindingMode {
    double resonanceKilohertz = 0;
    double effectiveCapacitancePf = 0;  // Ceff, for a top potential of 1
    double effectiveInductanceMicrohenries = 0;
    double toploadPf = 0;  // the topload's charge in the mode, for a top potential of 1
    // The estimate on the potentials the model's curves carry themselves
    // (the winding's assumed profile): the Rayleigh quotient of that one
    // profile, at or above the mode's.
    double profileResonanceKilohertz = 0;
};

WindingMode LowestWindingMode(const FieldModel& model, const WindingModeParts& parts);

}  // namespace tavro::resonator
