#pragma once
// The console block of --second-opinion, after the report's last block:
// Lp, every row's M and K, and the self-capacitance with the unloaded
// resonance, each beside the report's value with the difference in per cent
// (the report's value against the second opinion). Console only: the results
// file never holds it.

#include <string>

#include "common/second_opinion_results.h"
#include "report/record.h"

namespace tavro::report {

void WriteSecondOpinion(RecordSink& console, const SecondOpinion& opinion);

// Why the exact helix could not be worked out (its `helixProblem`, not
// kNone), as the block and the JSON name it.
std::string HelixProblemText(const SecondOpinion& opinion);

// In place of the block when the sweep made no pass.
void WriteNoSecondOpinion(RecordSink& console);

}  // namespace tavro::report
