#include "driver/view_requests.h"

namespace tavro::driver {

// Measured as the peak resident memory over 1,000,000 elevations, less that
// of the same run keeping nothing, and rounded up: the row itself (24 bytes,
// held in a vector that may grow to twice its size), and what each view
// builds from it (the JSON document and its text, the CSV and SVG texts, the
// second opinion's row). The views are made one after another, so their sum
// is an upper bound: 1,068 bytes for all three, 728 measured over 4,000,000.
// The tap's sweep keeps its own row (24 bytes, 48 in a grown vector), and the
// firing one more for each of those (64 bytes, 128; 92 measured over 100,001).
int64_t KeptRows::BytesPerRow() const {
    const int64_t tapRow = (tapCoupling ? 48 : 0) + (firing ? 128 : 0);
    if (!Any()) return tapRow;
    return 48 + (json ? 400 : 0) + (csv ? 120 : 0) + (plot ? 500 : 0) + (secondOpinion ? 48 : 0) +
           tapRow;
}

KeptRows KeptRowsOf(const ViewRequests& views, const calculation::AdditionRequests& additions) {
    return KeptRows{views.jsonFile.has_value(),
                    views.csvFile.has_value(),
                    views.plotFile.has_value(),
                    additions.targetK.has_value(),
                    additions.secondOpinion,
                    additions.tuning && additions.tuning->tankCapacitanceNf.has_value(),
                    additions.firing.has_value()};
}

}  // namespace tavro::driver
