/*
 * Turns the calculation's results into report records, either piece by piece as the sweep calls
 * FirstPass and Row, or all at once through WriteResults. Both routes end in AfterSweep and share
 * one Outputs, held by reference, which must outlive the ResultsReport.
 */
#include "report/results_report.h"

#include "report/first_pass_records.h"
#include "report/operating_records.h"
#include "report/toroid_records.h"

namespace tavro::report {
namespace {

constexpr std::string_view kNoPassNote =
    " No elevation was swept, so Lp and Ls are unknown: asterisks mark what depends on them.";

}  // namespace

void ResultsReport::FirstPass(const FirstPassResults& figures,
                              std::span<const RunMessage> messages) {
    WriteFirstPass(out_, figures, messages);
}

void ResultsReport::Row(const CouplingRow& row) { WriteCouplingRow(out_, row); }

void ResultsReport::AfterSweep(const RunResults& results) {
    // Set before the operating table is written, and left in out_ afterwards.
    if (!results.firstPass) out_.undefinedNote = kNoPassNote;
    WriteOperatingTable(out_, results.operating);
    if (results.toroid) WriteToroidTable(out_.file, *results.toroid);
}

void WriteResults(Outputs& out, const RunResults& results) {
    ResultsReport report(out);
    if (results.firstPass) report.FirstPass(*results.firstPass, results.messages);
    for (const CouplingRow& row : results.rows) report.Row(row);
    report.AfterSweep(results);
}

}  // namespace tavro::report
