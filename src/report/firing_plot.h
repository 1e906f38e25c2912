#pragma once
// A picture of the firing as SVG 1.1, 800 pixels wide: one panel for each
// waveform against time in microseconds, the bang's primary current and
// secondary voltage, then the burst's, each with its envelopes (the lines
// through the curve's successive peaks above and below). The bang's panels
// mark the first notch and the instant the gap opens, and the peak of the
// secondary voltage.
//
// Marks a script can read: each panel is a <g class="panel"> with
// data-quantity ("bang-primary-A", "bang-secondary-kV", "drive-primary-A",
// "drive-secondary-kV"), the waveform a <polyline class="waveform">, the
// envelopes <polyline class="envelope">, ticks <text class="t-tick"> and
// <text class="y-tick"> whose y is the baseline 4.5 px below the tick's line,
// and the instants <line class="notch">, <line class="quench">.

#include <ostream>

#include "common/firing_results.h"

namespace tavro::report {

// Null `firing` (no tap tunes, or no sweep): a picture that says so.
void WriteFiringSvg(std::ostream& out, const FiringResults* firing);

}  // namespace tavro::report
