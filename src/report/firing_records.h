#pragma once
// The console block of the firing, after every other block: the circuit of
// the pair at the tap, one row per elevation of the tap's sweep (K, the two
// mode frequencies, the first notch, the coupling measured from the modes),
// the couplings that transfer all the energy, and the bang, the burst and
// the measured modes when asked for. Console only: the results file never
// holds it.

#include "common/firing_results.h"
#include "report/record.h"

namespace tavro::report {

void WriteFiring(RecordSink& console, const FiringResults& firing);

// In place of the block when there is no tap that tunes (or no sweep).
void WriteNoFiring(RecordSink& console);

}  // namespace tavro::report
