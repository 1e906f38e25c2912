/*
 * Chooses the writer for one view of a finished run and hands it the parts of the results it
 * needs. Optional additions reach the writers as pointers into the caller's data, so nothing is
 * copied on the way, and RunViewText gives the same output as a string.
 */
#include "report/view_text.h"

#include <sstream>

#include "report/csv_view.h"
#include "report/firing_plot.h"
#include "report/json_view.h"
#include "report/svg_plot.h"
#include "report/version.h"

namespace tavro::report {

namespace {

// An addition as the views take it: null when it was not asked for.
template <typename T>
const std::optional<T>* AskedFor(bool asked, const std::optional<T>& addition) {
    // Keeps three states apart: null for not asked, a pointer to an empty optional for asked but
    // without a result, and a pointer to a filled one. The pointer is into the caller's additions,
    // which must outlive its use.
    return asked ? &addition : nullptr;
}

}  // namespace

void WriteRunView(std::ostream& text, View view, const CoilInputs& inputs,
                  const RunDefaults& defaults, const RunResults& results,
                  const RunAdditions& additions) {
    const TargetSearch* target = additions.target ? &*additions.target : nullptr;
    switch (view) {
        case View::kJson:
            // The values are matched to the fields by position, so their order here must follow
            // the struct's.
            WriteResultsJson(text,
                             {TAVRO_VERSION, inputs, defaults, results, target,
                              AskedFor(additions.secondOpinionAsked, additions.secondOpinion),
                              AskedFor(additions.tuningAsked, additions.tuning),
                              AskedFor(additions.inSituAsked, additions.inSitu),
                              AskedFor(additions.answerAsked, additions.answer), additions.misfits,
                              AskedFor(additions.firingAsked, additions.firing)});
            break;
        case View::kCsv:
            WriteSweepCsv(text, results.rows);
            break;
        case View::kPlot:
            // The second curve needs both an answer and its coupling; otherwise null leaves it
            // out.
            WritePlotSvg(text, inputs, results, target,
                         additions.answer && additions.answer->coupling
                             ? &additions.answer->coupling->rows
                             : nullptr);
            break;
        case View::kFiringPlot:
            WriteFiringSvg(text, additions.firing ? &*additions.firing : nullptr);
            break;
    }
}

std::string RunViewText(View view, const CoilInputs& inputs, const RunDefaults& defaults,
                        const RunResults& results, const RunAdditions& additions) {
    std::ostringstream text;
    WriteRunView(text, view, inputs, defaults, results, additions);
    return text.str();
}

}  // namespace tavro::report
