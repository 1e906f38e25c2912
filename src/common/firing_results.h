#pragma once
// What the coil does when it fires: the primary (tank capacitor, Lp at the
// tap, its resistance) and the secondary (Ls, its total capacitance, its RF
// resistance) coupled by M, at every elevation of the tap's sweep; the
// couplings that transfer all the energy; a spark-gap bang and a solid-state
// drive's burst at one elevation, solved exactly as the linear circuit they
// are; and the coupling a builder's measured mode frequencies imply.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/tuning_results.h"

namespace tavro {

// The two resonant circuits, in the units the report uses.
struct FiringCircuit {
    TapBy tapBy = TapBy::kFormula;  // the tap that leads, whose Lp and coupling these are
    double LpMicrohenries = 0;      // at the tap
    double CpNanofarads = 0;        // the tank capacitor
    double RpOhms = 0;              // the conductor at Fres and the gap
    double conductorOhms = 0;       // the primary's conductor alone, with skin effect at Fres
    double gapOhms = 0;             // the spark gap while it conducts
    double LsMicrohenries = 0;      // the report's Ls
    double CsPicofarads = 0;        // the secondary's total capacitance the run uses
    double RsOhms = 0;              // the secondary's RF resistance at Fres
    double FresKilohertz = 0;       // the resonance the resistances are taken at
    bool capacitanceInPlace =
        false;  // Cs is the resonator's in place, not Medhurst's plus the topload
};

// The coupled pair at one elevation: its two mode frequencies (F1 < F2) by
// the exact biquadratic of the lossless pair, detuned or not, the time of
// the first notch (the primary's energy at its first minimum, half a beat
// period), in microseconds and in half-cycles of the primary's ringing at
// (F1 + F2) / 2, and the coupling a builder would measure from the two
// frequencies, (x^2 - 1) / (x^2 + 1) with x = F2 / F1.
struct FiringRow {
    float positionInches = 0;
    double M = 0;  // microhenries
    float K = 0;   // as the tap's sweep has it
    double F1Kilohertz = 0;
    double F2Kilohertz = 0;
    double notchMicroseconds = 0;  // infinite when F1 = F2 (no coupling)
    double notchHalfCycles = 0;
    double measuredK = 0;
};

// A coupling at which a tuned pair hands all its energy to the secondary:
// F2 / F1 = b / a, a < b whole, b - a odd, a and b with no common factor;
// the primary's energy is then zero after a half-cycles of F1 and b of F2.
struct CompleteTransfer {
    int32_t a = 0;
    int32_t b = 0;
    double k = 0;
    float positionInches = 0;      // where K at the tap reaches it
    float KThere = 0;              // the K summed at that elevation
    double notchMicroseconds = 0;  // a / (2 F1) with the pair's F1 at k
};

// Waveforms against time, thinned to a few thousand points that keep every
// peak of each curve.
struct FiringWaveform {
    std::vector<double> timeMicroseconds;
    std::vector<double> primaryAmperes;
    std::vector<double> secondaryKilovolts;
    double sampleRateMegahertz = 0;  // of the exact solution before thinning
};

enum class QuenchRule { kFirstNotch, kNever };

// The tank capacitor charged to the tank voltage, discharged into the
// primary when the gap fires.
struct FiringBang {
    float positionInches = 0;
    double M = 0;  // microhenries, at that elevation
    float K = 0;
    double tankKilovolts = 0;
    double energyJoules = 0;                 // 1/2 Cp V^2
    double peakPrimaryAmperes = 0;           // the largest primary current of the bang
    double idealPeakSecondaryKilovolts = 0;  // all the energy in Cs, no losses
    double peakSecondaryKilovolts = 0;       // with the losses, from the solution
    double peakTimeMicroseconds = 0;
    double notchMicroseconds = 0;              // the pair's first notch, as in its row
    std::optional<double> quenchMicroseconds;  // the gap opens; none: it never does
    double endMicroseconds = 0;                // the waveform's last instant
    FiringWaveform waveform;
};

enum class DriveMode { kLower, kUpper };

// A full bridge on the bus voltage, switched at the primary current's zero
// crossings for the on-time (to the first zero after it).
struct FiringDrive {
    float positionInches = 0;
    double M = 0;
    float K = 0;
    double busVolts = 0;
    double onMicroseconds = 0;
    DriveMode mode = DriveMode::kLower;
    double endMicroseconds = 0;     // the last switching: the first current zero after the on-time
    double peakPrimaryAmperes = 0;  // the largest primary current of the burst
    double peakTankKilovolts = 0;   // the tank capacitor's largest voltage
    double rmsTankAmperes = 0;      // the tank's RMS current over the burst
    double secondaryKilovoltsAtEnd = 0;  // the secondary's peak voltage over the burst's last cycle
    double switchingKilohertz = 0;  // the bridge's frequency over the burst's last ten switchings
    int32_t switchings = 0;
    std::vector<double> switchingMicroseconds;  // every reversal of the bridge
    bool cut = false;  // the burst was cut at the most cycles the solution follows
    FiringWaveform waveform;
};

// The coupling in effect from two measured mode frequencies, and where the
// computed K at the tap equals it.
struct MeasuredModes {
    double F1Kilohertz = 0;
    double F2Kilohertz = 0;
    double k = 0;
    std::vector<float> positionsInches;      // every crossing of the tap's sweep, in its order
    std::optional<float> lowestK, highestK;  // the sweep's range when k lies outside it
};

struct FiringResults {
    FiringCircuit circuit;
    std::vector<FiringRow> rows;  // one per row of the tap's sweep
    std::vector<CompleteTransfer> completeTransfer;
    std::optional<FiringBang> bang;
    std::optional<FiringDrive> drive;
    std::optional<MeasuredModes> measuredModes;
    std::optional<float> fireElevationInches;  // the elevation the builder set, when given
};

}  // namespace tavro
