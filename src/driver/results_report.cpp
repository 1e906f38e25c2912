/*
 * Writes a run's report in a fixed order: the first-pass figures, a row for each elevation, then
 * the tables that follow the sweep. The methods share one pair of outputs, so the order of calls
 * is the order of the records. WriteResults makes these calls from finished results.
 */
#include "driver/results_report.h"

#include "filament/sweep_records.h"
#include "inductance/inductance_records.h"
#include "resonator/operating_table.h"
#include "resonator/secondary_records.h"
#include "resonator/toroid_table.h"

namespace tavro::driver {
namespace {

constexpr std::string_view kNoPassNote =
    " No elevation was swept, so Lp and Ls are unknown: asterisks mark what depends on them.";

// Picks one source's messages and keeps their order in the list, so a single list serves both
// inductance blocks. They go to the console only.
void WriteMessages(report::RecordSink& console, std::span<const RunMessage> messages,
                   RunMessage::Source source) {
    for (const RunMessage& message : messages) {
        if (message.source == source) console.PutRecord(message.record);
    }
}

}  // namespace

void ResultsReport::FirstPass(const FirstPassResults& figures,
                              std::span<const RunMessage> messages) {
    filament::WriteGeometryEcho(out_, figures.dimensions);
    // Each inductance's messages stand directly before its own records.
    WriteMessages(out_.console, messages, RunMessage::Source::kPrimaryInductance);
    inductance::WriteLpRecords(out_, figures.Lp);
    WriteMessages(out_.console, messages, RunMessage::Source::kSecondaryInductance);
    inductance::WriteLsRecord(out_, figures.Ls);
    resonator::WriteFigureOfMerit(out_, figures.secondary.figureOfMerit);
    filament::WriteWireLengths(out_, figures.primaryWireFeet, figures.secondaryWireFeet);
    resonator::WriteDcResistance(out_, figures.secondary.dcResistanceOhms);
    resonator::WriteSelfCapacitance(out_, figures.secondary.selfCapacitancePf);
}

void ResultsReport::Row(const CouplingRow& row) { filament::WriteCouplingRow(out_, row); }

void ResultsReport::AfterSweep(const RunResults& results) {
    // Set before the operating table is written, as the table gets its outputs from the same
    // object.
    if (!results.firstPass) out_.undefinedNote = kNoPassNote;
    resonator::WriteOperatingTable(out_, results.operating);
    if (results.toroid) resonator::WriteToroidTable(out_.file, *results.toroid);
}

void WriteResults(report::Outputs& out, const RunResults& results) {
    ResultsReport report(out);
    // Without a first pass these blocks are left out, and AfterSweep sets the note that explains
    // the unknown values.
    if (results.firstPass) report.FirstPass(*results.firstPass, results.messages);
    for (const CouplingRow& row : results.rows) report.Row(row);
    report.AfterSweep(results);
}

}  // namespace tavro::driver
