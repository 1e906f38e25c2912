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
    float diameterInches = 0;  // of the winding at the tap
    float heightInches = 0;    // above the primary's bottom wire; 0 for a spiral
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

// When no tap tunes: the tank capacitances the primary can tune, from the
// whole winding (its largest inductance) to the shortest admitted tap.
struct TankRange {
    float shortestTapTurns = 0;  // the shortest tap admitted
    float LpShortest = 0;        // microhenries at that tap
    float LpWhole = 0;           // microhenries of the whole primary
    float smallestNf = 0;        // nanofarads, tuning the whole primary
    float largestNf = 0;         // nanofarads, tuning the shortest tap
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
};

struct TuningResults : TunedResonance {
    // The topload: by the toroid table's formulas (or as given), and exactly
    // for the isolated torus (empty for a given capacitance or a torus with
    // no hole). The resonance takes the formula's value, as the table would.
    std::optional<ToroidSize> toroid;  // the topload's size, when given as a toroid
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
    std::optional<TapCoupling> coupling;  // when the tap tunes
};

}  // namespace tavro
