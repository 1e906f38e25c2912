#pragma once
// Firing the tuned coil: the primary at the tap (its tank capacitor, Lp and
// resistance) and the secondary (its Ls, the capacitance the run uses, its
// RF resistance) coupled by M at every elevation of the tap's sweep, the
// couplings that transfer all the energy and where K at the tap reaches
// them, a spark-gap bang and a solid-state drive's burst, and the coupling
// a builder's measured modes imply.

#include <optional>

#include "common/firing_results.h"
#include "common/in_situ_results.h"
#include "common/run_results.h"
#include "common/tuning_results.h"
#include "filament/thread_count.h"

namespace tavro::calculation {

// The spark gap's resistance while it conducts, ohms, when none is given: a
// hot arc of a few hundred amperes.
inline constexpr double kDefaultGapOhms = 1.0;

// Complete transfers are listed up to this many half-cycles of the upper
// mode: beyond them the gap's losses, not the coupling, decide.
inline constexpr int32_t kMostTransferHalfCycles = 20;

struct DriveRequest {
    double busVolts = 0;
    double onMicroseconds = 0;
    DriveMode mode = DriveMode::kLower;
};

struct FiringRequest {
    double gapOhms = kDefaultGapOhms;
    std::optional<double> tankKilovolts;       // the bang, when given
    std::optional<float> fireElevationInches;  // where it fires; else the target's, else the first
    QuenchRule quench = QuenchRule::kFirstNotch;
    std::optional<DriveRequest> drive;
    std::optional<double> measuredLowerKilohertz;  // with the upper: the measured modes
    std::optional<double> measuredUpperKilohertz;
};

// At `answer`'s tap, the one that leads, with its coupling swept (no firing
// without a tap that tunes: then nothing); the tank capacitor is `tuning`'s.
// When that tap is the one in place, the secondary takes the capacitance and
// the resonance in place from `inSitu`, else the tuning's. New sums at the
// tap (the complete transfers, the measured coupling, an elevation between
// rows) run on `threads`.
std::optional<FiringResults> ComputeFiring(const TuningResults& tuning, const TapAnswer& answer,
                                           const std::optional<InSituResults>& inSitu,
                                           const FiringRequest& request,
                                           const filament::ThreadSetting& threads);

}  // namespace tavro::calculation
