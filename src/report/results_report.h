#pragma once
// The fixed-column report of the calculation's results, written through the
// record writers of each part: the first pass's blocks and every row as the
// sweep finds them (an observer of the calculation), then the operating table
// and, to the results file only, the toroid table.

#include <span>

#include "calculation/calculation.h"
#include "common/run_results.h"
#include "report/record.h"

namespace tavro::report {

class ResultsReport : public calculation::RunObserver {
public:
    explicit ResultsReport(Outputs& out) : out_(out) {}

    // Geometry echo, Lp and Ls (each after its range messages), figure of
    // merit, wire lengths, DC resistance, self-capacitance and the M/K header.
    void FirstPass(const FirstPassResults& figures, std::span<const RunMessage> messages) override;
    // One row of the M/K table.
    void Row(const CouplingRow& row) override;
    // What follows the sweep: the operating table, then the toroid table when
    // it was computed. After a sweep without a pass the asterisks' note says
    // that Lp and Ls are unknown.
    void AfterSweep(const RunResults& results);

private:
    Outputs& out_;
};

// The whole report of a finished calculation at once: the same records in the
// same order as when it is written while the sweep runs.
void WriteResults(Outputs& out, const RunResults& results);

}  // namespace tavro::report
