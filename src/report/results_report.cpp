#include "report/results_report.h"

#include "report/inductance_records.h"
#include "report/operating_records.h"
#include "report/secondary_records.h"
#include "report/sweep_records.h"
#include "report/toroid_records.h"

namespace tavro::report {
namespace {

constexpr std::string_view kNoPassNote =
    " No elevation was swept, so Lp and Ls are unknown: asterisks mark what depends on them.";

void WriteMessages(RecordSink& console, std::span<const RunMessage> messages,
                   RunMessage::Source source) {
    for (const RunMessage& message : messages) {
        if (message.source == source) console.PutRecord(IllegalValueRecord(message.x));
    }
}

}  // namespace

void ResultsReport::FirstPass(const FirstPassResults& figures,
                              std::span<const RunMessage> messages) {
    WriteGeometryEcho(out_, figures.dimensions);
    WriteMessages(out_.console, messages, RunMessage::Source::kPrimaryInductance);
    WriteLpRecords(out_, figures.Lp);
    WriteMessages(out_.console, messages, RunMessage::Source::kSecondaryInductance);
    WriteLsRecord(out_, figures.Ls);
    WriteFigureOfMerit(out_, figures.secondary.figureOfMerit);
    WriteWireLengths(out_, figures.primaryWireFeet, figures.secondaryWireFeet);
    WriteDcResistance(out_, figures.secondary.dcResistanceOhms);
    WriteSelfCapacitance(out_, figures.secondary.selfCapacitancePf);
}

void ResultsReport::Row(const CouplingRow& row) { WriteCouplingRow(out_, row); }

void ResultsReport::AfterSweep(const RunResults& results) {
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
