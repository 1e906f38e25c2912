#include "report/view_text.h"

#include <sstream>

#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"
#include "report/version.h"

namespace tavro::report {

void WriteRunView(std::ostream& text, View view, const CoilInputs& inputs,
                  const RunDefaults& defaults, const RunResults& results,
                  const RunAdditions& additions) {
    const std::optional<TuningResults>& tuning = additions.tuning;
    switch (view) {
        case View::kJson:
            WriteResultsJson(text, {TAVRO_VERSION, inputs, defaults, results, additions.Target(),
                                    additions.SecondOpinionAsked(), additions.TuningAsked(),
                                    additions.InSituAsked()});
            break;
        case View::kCsv:
            WriteSweepCsv(text, results.rows);
            break;
        case View::kPlot:
            WritePlotSvg(text, inputs, results, additions.Target(),
                         tuning && tuning->tapCoupling ? &tuning->tapCoupling->rows : nullptr);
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
