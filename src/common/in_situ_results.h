#pragma once
// The resonator in place: the topload and the secondary as they stand
// together above the ground, by the axisymmetric field model, and the
// secondary's lowest mode on the charges the field gives and the currents
// they imply (resonator/winding_mode.h).
//
// A capacitance here is twice the field's electric energy over the square of
// the top terminal's potential, 2 W / Vtop^2 = sum(q V) / Vtop^2 over every
// band of charge q at potential V, in the mode: each charge counted by the
// share of the top potential it stands at. For the topload, all at Vtop,
// that is its charge over Vtop. The effective inductance is the one that
// resonates with it at the mode's frequency.

#include <cstdint>
#include <optional>
#include <string>

#include "common/run_results.h"
#include "common/tuning_results.h"

namespace tavro {

struct InSituCapacitance {
    // The lowest mode with the topload (without one, the secondary alone).
    double toploadPf = 0;               // the topload's share of the effective C; 0 without one
    double secondaryPf = 0;             // the winding's share: the rest
    double totalPf = 0;                 // the effective C, Ceff
    double inductanceMicrohenries = 0;  // the effective L, Leff
    double resonanceKilohertz = 0;      // 1 / (2 pi sqrt(Leff Ceff))
    // The estimate on the assumed profile of the winding's potential alone
    // (the Rayleigh quotient of that one profile): at or above the mode's.
    double profileResonanceKilohertz = 0;
    // The secondary alone (no topload): its own mode.
    double secondaryAlonePf = 0;
    double aloneInductanceMicrohenries = 0;
    double aloneResonanceKilohertz = 0;
    // With a streamer: the capacitance it adds at the top terminal and the
    // mode with it (its effective C holds the streamer's).
    double streamerPf = 0;
    double streamerTotalPf = 0;
    double streamerInductanceMicrohenries = 0;
    double streamerResonanceKilohertz = 0;
    // The convergence of the models: the finer model's panel count (the one
    // with the topload), the largest relative change of the mode's figures at
    // the last doubling of the panels, and whether every model's change fell
    // below the tolerance before the panel limit.
    int32_t panels = 0;
    double change = 0;
    bool converged = false;
};

// Where the resonator stands, as the command line gives it, in inches: a
// grounded strike rail by the diameter and the height above the winding's
// base of the circle through its tube's centre.
struct StrikeRailPlace {
    float diameterInches = 0;
    float heightInches = 0;
};

// The tube the secondary is wound on: its wall, just inside the winding,
// `thicknessInches` thick, of relative permittivity `permittivity`.
struct FormerWall {
    float thicknessInches = 0;
    float permittivity = 1;
};

// Where the primary's turns stand in the field: at the elevation as given
// (none given: the primary left out), or at the one the run chooses, which
// the run resolves to the target-K elevation (the report's search for the
// target coupling found it) or the sweep's first elevation (no target asked,
// or the target not reached).
enum class PrimaryPlacement : int32_t {
    kAsGiven,
    kByTheRun,
    kTargetK,
    kFirstElevation,
    kTargetNotReached,
};

struct InSituPlacement {
    float toroidHeightInches = 0;  // from the winding's top to the tube's underside; 0: seated
    float groundHeightInches = 0;  // the winding's base above the ground plane
    std::optional<StrikeRailPlace> strikeRail;
    bool quarterWave = false;  // the winding's potential rises as a quarter wave, not linearly
    std::optional<FormerWall> formerWall;  // none: the winding in air
    // The elevation (as the sweep counts it: the secondary's bottom wire
    // above the primary's) at which the primary's turns, every one as
    // entered, stand in the field as grounded rings; none: the primary left
    // out of the field. Chosen by the run unless `primary` is kAsGiven.
    std::optional<float> fieldElevationInches;
    PrimaryPlacement primary = PrimaryPlacement::kAsGiven;
    // The room, grounded: a ceiling this high above the ground plane, and a
    // cylindrical wall of this radius about the coil's axis (from the floor
    // to the ceiling when there is one). None: no ceiling, no wall.
    std::optional<float> ceilingHeightInches;
    std::optional<float> wallRadiusInches;
};

// The run's resonator in place, beside the report's isolated figures. With a
// tank capacitor its taps are the tuning's at the mode's resonance.
struct InSituResults : TunedResonance {
    std::optional<ToroidSize> toroid;  // the topload, when there is one
    InSituPlacement placement;
    // Why the field model cannot be made of these dimensions (a topload or a
    // rail that touches the winding), as a sentence; nothing below and no
    // resonance is then computed.
    std::optional<std::string> problem;
    // Why the primary could not stand at the elevation the run chose for it
    // (it reaches the ground or touches another body), as a sentence: it is
    // then left out of the field (`placement` holds the elevation tried) and
    // the figures are the resonator's without it.
    std::optional<std::string> primaryLeftOut;
    InSituCapacitance capacitance;
    // The operating table's column for the report's figures: Medhurst's
    // self-capacitance and the toroid by the table's formula (or nothing
    // added, without a toroid), and the report's secondary with nothing on
    // top. The tuned resonance's column is the table's at the mode's
    // frequency: its Ctot the capacitance that resonates with the report's
    // Ls there, its Ctoroid that less the report's self-capacitance.
    OperatingColumn report;
    OperatingColumn reportAlone;
    float medhurstPf = 0;      // the report's self-capacitance
    float lsMicrohenries = 0;  // the report's Ls
    // With a streamer (--streamer-length): its length, and the resonance and
    // taps of the mode with it (with a tank capacitor).
    std::optional<float> streamerLengthInches;
    std::optional<TunedResonance> streamer;
    // With the builder's measured resonance (--measured-fres): the total
    // capacitance it implies with the report's Ls, the resonance and taps
    // on it (with a tank capacitor), and the coupling at its leading tap
    // (the answer's rule: the loops' for a cone, else the formula's).
    std::optional<double> measuredFresKilohertz;
    double measuredTotalPf = 0;
    std::optional<TunedResonance> measured;
    std::optional<TapAnswer> measuredAnswer;
};

}  // namespace tavro
