#pragma once
// The coupled pair in time: the exact solution of its linear circuit, and
// the two ways it is fired. A spark gap discharges the charged tank
// capacitor into the primary and opens at a current zero; a full bridge
// drives the primary with the bus voltage, reversed at each zero of the
// primary current. Between two switchings the circuit is linear with a
// constant source, so its state moves by the exponential of its state
// matrix: no step size enters the result, only the instants of the
// switchings, each found by root-finding on that exact motion.
//
// State: the primary current and the tank capacitor's voltage, the
// secondary current and the voltage at the top terminal (amperes, volts),
// with time in microseconds: in microhenries and microfarads the units
// agree (uH A/us = V, uF V/us = A).

#include <array>
#include <cstdint>

#include "common/firing_results.h"
#include "resonator/coupled_pair.h"

namespace tavro::resonator {

struct PairState {
    double primaryAmperes = 0;
    double tankVolts = 0;
    double secondaryAmperes = 0;
    double topVolts = 0;
};

// The energy stored in the pair, in joules: 1/2 (Lp i1^2 + 2 M i1 i2 +
// Ls i2^2 + Cp v1^2 + Cs v2^2).
double PairEnergyJoules(const CoupledPair& pair, const PairState& s);
// The primary's own share, 1/2 (Lp i1^2 + Cp v1^2).
double PrimaryEnergyJoules(const CoupledPair& pair, const PairState& s);

// The motion of the pair with a constant source of `sourceVolts` in the
// primary loop, or with the primary open (its current held at zero, the
// tank keeping its charge) and the secondary ringing alone.
class PairMotion {
public:
    PairMotion(const CoupledPair& pair, double sourceVolts, bool primaryOpen = false);
    // The state `microseconds` after `start`, by the matrix exponential.
    PairState After(const PairState& start, double microseconds) const;
    // The state's rate of change, per microsecond.
    PairState Rate(const PairState& s) const;
    // The state matrix alone applied to `s` (the rate of a rate).
    PairState Apply(const PairState& s) const;

private:
    std::array<double, 16> matrix_{};  // the state matrix in scaled coordinates, row by row
    std::array<double, 4> scale_{};    // sqrt(L) and sqrt(C): each state times it
    double sourceVolts_ = 0;
    bool primaryOpen_ = false;
};

// Samples of the exact solution per period of the upper mode.
inline constexpr int32_t kSamplesPerCycle = 48;
// The most points a thinned waveform keeps.
inline constexpr int32_t kWaveformPoints = 4000;

// The bang: the tank charged to `tankKilovolts`, everything else at rest,
// the gap closing at time 0 and, with kFirstNotch, opening at the first
// primary current zero after the pair's first notch. Followed until the
// stored energy falls to a thousandth of the start, or 400 cycles of the
// upper mode. `positionInches`, M and K of the result are left for the
// caller.
FiringBang SolveBang(const CoupledPair& pair, double tankKilovolts, QuenchRule quench);

// The burst: the bridge starts at rest with +VBUS; its start-up oscillator
// times the first switchings to the chosen mode's frequency until the
// pair's first notch, when one mode has taken the current; from then on it
// reverses at each zero of the primary current, so it keeps following that
// mode. The bridge stops at the first current zero at or after the
// on-time. At most 20,000 cycles of the mode are followed.
FiringDrive SolveDrive(const CoupledPair& pair, double busVolts, double onMicroseconds,
                       DriveMode mode);

}  // namespace tavro::resonator
