#pragma once
// The console block of the tuning options, after the report (and after the
// second opinion): the topload's capacitance by the toroid table's formula
// and exactly, the secondary's resonance with it, the primary tap for the
// tank capacitor by the primary's formula and by coaxial loops, its place,
// Lp there, and M and K at the tap over the sweep. Console only: the results
// file never holds it. The warnings a builder needs go to standard error and
// the JSON.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_additions.h"
#include "common/tuning_results.h"
#include "common/winding_fit.h"
#include "report/record.h"

namespace tavro::report {

// `coilType`: the primary's shape, which names the tap's place.
void WriteTuning(RecordSink& console, const TuningResults& tuning, int32_t coilType);

// In place of the block when the sweep made no pass.
void WriteNoTuning(RecordSink& console);

// M and K at the answer's tap over the sweep, and the target K's elevations
// there; nothing when no tap tunes.
void WriteTapCoupling(RecordSink& console, const TapAnswer& answer);

// Which tap answers, for scripts: "in place", "loops" or "formula".
const char* TapByName(TapBy by);

// The elevation the answer sets: of the target K's crossings at the tap, the
// highest (the least coupling risk for the same K); none without a target
// or when it is not reached.
std::optional<CouplingRow> AnswerElevation(const TapAnswer& answer);

// The one line that answers the question: "Tap at T turns (D in across),
// set the secondary's base at E in for K = k; Fres F kHz".
void WriteAnswer(RecordSink& console, const TapAnswer& answer, int32_t coilType);

struct TuningWarning {
    std::string_view kind;  // a short name for scripts: "windings_intersect"
    std::string text;       // one sentence, without the program's name
};

// The tuning's warnings, in a fixed order.
std::vector<TuningWarning> TuningWarningsOf(const TuningResults& tuning);

// A note for each winding whose turns do not fit, with the figures; each
// kind names the fit ("secondary_fit").
std::vector<TuningWarning> FitWarningsOf(std::span<const WindingMisfit> misfits);

// Every warning of a run, as the JSON lists them: the fit notes, then the
// tuning's.
std::vector<TuningWarning> RunWarningsOf(const RunAdditions& additions);

}  // namespace tavro::report
