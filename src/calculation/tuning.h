#pragma once
// Tuning the resonator from the first pass's results: the topload's
// capacitance, the secondary's resonance with it, and the primary tap that
// resonates with a given tank capacitor, by the report's formula for the
// primary's shape and by the second opinion's coaxial loops.

#include <optional>

#include "calculation/calculation.h"
#include "common/coil_inputs.h"
#include "common/in_situ_results.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/tuning_results.h"

namespace tavro::calculation {

struct TuningRequest {
    Topload topload;
    std::optional<double> tankCapacitanceNf;    // the primary capacitor; none: no tap
    std::optional<Leads> leads = std::nullopt;  // none: no leads
};

// `answers` as entered (the primary's entered copies are what is tapped);
// `run` from the same answers, with its first pass. The resonance is the
// operating table's column for the topload's formula capacitance; the tap is
// searched from the shortest admitted tap to the whole primary. No sweep is
// made (see SweepTap).
// A search of the loops' tap over a primary of very many turns is announced
// on `options.warnings`, as a long sweep is.
TuningResults ComputeTuning(const CoilInputs& answers, const RunResults& run,
                            const TuningRequest& request, const CalculationOptions& options = {});

// The part of the tuning that follows from the capacitance added at the top
// terminal, however it was found: the resonance with `addedPf` picofarads,
// and, with a tank capacitor of `tankNf` nanofarads, the inductance that
// tunes it there, both taps, and the range of tanks the primary can tune
// when the classic tap is missing. The leads' `leadsUh` microhenries add to
// the winding's Lp at the tap.
TunedResonance TuneToTopCapacitance(const CoilInputs& answers, const RunResults& run,
                                    double addedPf, std::optional<double> tankNf,
                                    double leadsUh = 0, const CalculationOptions& options = {});

// The leads as given, their diameter the primary's wire when not given, and
// their inductance in microhenries.
Leads LeadsOf(const CoilInputs& answers, const Leads& given);
double LeadsInductance(const Leads& leads);

// The run's answer to its tank capacitor: the leading tap of `inSitu` when
// it has taps, else of `tuning` (which has a tank), by the coaxial loops for
// a cone and by the formula otherwise; and the coupling swept at it over the
// run's elevations by the same exact sum as the run itself (its first pass,
// kernel and threads), with `targetK`'s elevations. A tap by the loops takes
// their Lp at the tap for K; a tap by the formula the tapped primary's own.
TapAnswer AnswerTheTank(const CoilInputs& answers, const TuningResults& tuning,
                        const InSituResults* inSitu, const RunDefaults& settings,
                        const CalculationOptions& options, std::optional<float> targetK);

// The same answer for one tuned resonance (`inPlace`: a resonance in place).
TapAnswer AnswerAt(const CoilInputs& answers, const TunedResonance& tuned, bool inPlace,
                   const RunDefaults& settings, const CalculationOptions& options,
                   std::optional<float> targetK);

// The coupling at `tap` (which tunes): the tapped primary swept as a run of
// its own; with `LpAtTap`, K takes that Lp in place of the tapped primary's
// formula Lp.
TapCoupling SweepTap(const PrimaryTap& tap, std::optional<float> LpAtTap,
                     const RunDefaults& settings, const CalculationOptions& options,
                     std::optional<float> targetK);

// The shortest tap admitted, in turns: the fewest that cut the tapped
// primary's chain into the two pieces a modelled winding needs (0.04 turn at
// the chord rule's 50 pieces per turn; the dialogue refuses a primary of one
// piece, and one of none has no coupling). The whole primary when it is
// shorter than that.
float ShortestTap(const CoilInputs& answers);

// The primary of the same shape and pitch with the fewest turns (rounded up
// to 0.001 turn) whose classic Lp reaches `targetLp` microhenries, wound on
// from the whole; nothing when fewer than 8,190 turns cannot reach it.
std::optional<SuggestedPrimary> SuggestPrimary(const CoilInputs& answers, double targetLp);

// The classic Lp in microhenries of the primary tapped after `turns` turns:
// the first pass's own Lp of that shorter primary entered directly.
float TappedPrimaryInductance(const CoilInputs& answers, float turns);

}  // namespace tavro::calculation
