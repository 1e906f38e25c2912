#pragma once
// Tuning the resonator from the first pass's results: the topload's
// capacitance, the secondary's resonance with it, and the primary tap that
// resonates with a given tank capacitor, by the report's formula for the
// primary's shape and by the second opinion's coaxial loops.

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "common/tuning_results.h"

namespace tavro::driver {

struct TuningRequest {
    Topload topload;
    double tankCapacitanceNf = 0;  // the primary capacitor
};

// `answers` as entered (the primary's entered copies are what is tapped);
// `firstPass` from the same answers. The resonance is the operating table's
// column for the topload's formula capacitance; the tap is searched from the
// shortest admitted tap to the whole primary.
TuningResults ComputeTuning(const CoilInputs& answers, const FirstPassResults& firstPass,
                            const TuningRequest& request);

// The shortest tap admitted, in turns: the fewest that cut the tapped
// primary's chain into the two pieces a modelled winding needs (0.04 turn at
// the chord rule's 50 pieces per turn; the dialogue refuses a primary of one
// piece, and one of none has no coupling). The whole primary when it is
// shorter than that.
float ShortestTap(const CoilInputs& answers);

// The classic Lp in microhenries of the primary tapped after `turns` turns:
// the first pass's own Lp of that shorter primary entered directly.
float TappedPrimaryInductance(const CoilInputs& answers, float turns);

}  // namespace tavro::driver
