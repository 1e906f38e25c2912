#pragma once
// Tuning the resonator to a given top terminal and tank capacitor: what the
// topload adds, where the secondary then resonates, and the primary tap that
// brings the primary to the same frequency, with what the builder should be
// warned of.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "common/target_search.h"

namespace tavro {

// The outside and circle (tube) diameters of a toroidal top terminal.
struct ToroidSize {
    float outsideDiameterInches = 0;
    float circleDiameterInches = 0;
};

// The top terminal: a toroid of given size, or a capacitance given directly.
struct Topload {
    std::optional<ToroidSize> toroid;  // when empty, `picofarads` is the added capacitance
    double picofarads = 0;
};

// Where the primary is tapped: after `turns` turns from its inner end (spiral,
// cone) or bottom end (solenoid), at the diameter and height the winding has
// there.
struct TapPlace {
    float turns = 0;
    float diameterInches = 0;   // of the winding at the tap
    float heightInches = 0;     // above the primary's bottom wire; 0 for a spiral
    float conductorInches = 0;  // the wire from the primary's start to the tap
};

// The two leads from the tap and the primary's end to the tank capacitor,
// together, as one straight round wire.
struct Leads {
    float lengthInches = 0;
    std::optional<float> diameterInches;  // none: the primary's wire
};

// The search for a tap along the winding.
struct TapSearch {
    std::optional<float> turns;  // the fewest turns that tune; empty when none in range
    // The inductance rose over every sampled step. The classic spiral formula
    // (and so the cone's) falls by a few per cent where its narrow-winding
    // branch gives way to the wide one, typically below one turn, and steps
    // where Rosa's correction sets in at 4 turns; the loops' rises throughout.
    bool monotonic = true;
    // Sampled steps over which the inductance meets the target: more than one
    // when other taps tune as well.
    int32_t crossings = 0;
    // The inductance jumps across the target at the tap rather than passing
    // through it (two branches of a formula meet with a step there).
    bool atStep = false;
};

// A tap found by one inductance model.
struct PrimaryTap {
    TapSearch search;
    TapPlace place;            // when search.turns holds one
    double Lp = 0;             // microhenries, at the tap, by the model searched
    CoilInputs tappedPrimary;  // the answers with the tapped primary in place
};

// A primary of the same shape, inner diameter, wire and pitch, with more
// turns (its outer diameter and height grown with them), whose whole winding
// has the inductance that tunes the tank, by the same formula as the tap.
struct SuggestedPrimary {
    float turns = 0;                // to 0.001 turn, rounded up
    float outerDiameterInches = 0;  // the spiral's and the cone's
    float heightInches = 0;         // the solenoid's, the cone's outer turn's
    float Lp = 0;                   // microhenries of that whole primary
};

// When no tap tunes: the tank capacitances the primary can tune, from the
// whole winding (its largest inductance) to a tap of one turn (or the whole
// primary when it is shorter), and, when the tank needs more inductance than
// the whole winding has, the primary that would have it.
struct TankRange {
    float shortestTapTurns = 0;  // one turn, or the whole primary when shorter
    float LpShortest = 0;        // microhenries at that tap
    float LpWhole = 0;           // microhenries of the whole primary
    float smallestNf = 0;        // nanofarads, tuning the whole primary
    float largestNf = 0;         // nanofarads, tuning the shortest tap
    std::optional<SuggestedPrimary> suggested;
};

// The elevations, of the swept range, at which the windings meet.
struct ElevationRange {
    float firstInches = 0;
    float lastInches = 0;
};

struct TuningWarnings {
    bool tapInsideFirstTurn = false;  // the classic tap lies below one turn
    // The secondary's radius reaches the primary's at a height both windings
    // occupy, at these elevations of the sweep.
    std::optional<ElevationRange> windingsIntersect;
    bool circleNotSmaller = false;  // the toroid's circle is at least its outside diameter
    bool torusWithoutHole = false;  // its circle is at least half the outside diameter
};

// The secondary's resonance with one capacitance added at its top terminal
// and, with a tank capacitor, the primary taps that resonate with it there.
struct TunedResonance {
    OperatingColumn resonance;     // the operating table's column for that capacitance
    std::optional<double> tankNf;  // the primary capacitor, nanofarads; none: no tap searched
    double LpTarget = 0;           // microhenries that resonate with it at Fres
    PrimaryTap classic;            // by the report's formula for the primary's shape
    PrimaryTap loops;              // by the coaxial loops of the second opinion
    std::optional<TankRange> cannotTune;  // when the classic search finds no tap
    // Microhenries of the leads, added to the winding's Lp at the tap: the
    // taps are where the winding has LpTarget less this.
    double leadsUh = 0;
};

struct TuningResults : TunedResonance {
    // The topload: by the toroid table's formulas (or as given), and exactly
    // for the isolated torus (empty for a given capacitance or a torus with
    // no hole). The resonance takes the formula's value, as the table would.
    std::optional<ToroidSize> toroid;  // the topload's size, when given as a toroid
    std::optional<Leads> leads;        // as given, the diameter filled in
    double toploadFormulaPf = 0;
    std::optional<double> toploadExactPf;
    TuningWarnings warnings;
};

// The coupling at a tap over the run's elevations.
struct TapCoupling {
    std::vector<CouplingRow> rows;       // one per pass of the run, in its order
    std::optional<TargetSearch> target;  // when a target K was asked for
    // What a further sum at the tap needs: the tapped primary's answers as
    // its sweep left them, and the Lp and Ls its K is formed with.
    CoilInputs dimensionsAfterSweep;
    float Lp = 0;  // microhenries
    float Ls = 0;  // microhenries
};

// Which of the run's taps answers "where do I tap": the one in place when the
// resonator in place was modelled, else the isolated one, each by the
// formula, or by the coaxial loops for a cone (whose formula reads high).
enum class TapBy { kInPlace, kLoops, kFormula };

// The run's one answer to the tank capacitor: the leading tap, the resonance
// it was found at, and the coupling swept at it (with the target K's
// elevations).
struct TapAnswer {
    TapBy by = TapBy::kFormula;
    bool byLoops = false;  // the tap is the coaxial loops' (its K takes their Lp)
    PrimaryTap tap;        // no turns when no tap tunes
    float FresKilohertz = 0;
    // When no tap tunes: the tanks this primary tunes, and the primary that
    // would tune this one (the formula's, as the range is).
    std::optional<TankRange> tankRange;
    std::optional<SuggestedPrimary> suggested;
    std::optional<TapCoupling> coupling;  // when the tap tunes
};

}  // namespace tavro
