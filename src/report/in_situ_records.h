#pragma once
// The console block of the resonator in place, after the report (after the
// tuning block when there is one): where the bodies stand, the capacitances
// in place beside the report's (Medhurst's self-capacitance and the toroid
// by the table's formula), the resonance on each total, and with a tank
// capacitor the inductance and the taps each resonance implies; then the
// field model's panels and its last change. Console only: the results file
// never holds it.

#include "common/in_situ_results.h"
#include "common/tuning_results.h"
#include "report/record.h"

namespace tavro::report {

// `tuning`: the tuning block's results, whose taps stand beside the ones in
// place; null when there are none.
void WriteInSitu(RecordSink& console, const InSituResults& inSitu, const TuningResults* tuning);

// In place of the block when the sweep made no pass.
void WriteNoInSitu(RecordSink& console);

}  // namespace tavro::report
