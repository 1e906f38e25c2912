#pragma once
// The blocks of the report that belong to the run as a whole: greeting,
// file-name advice, results-file banner, calculation notice, primary title
// and closing message.

#include <cstdint>

#include "report/record.h"

namespace tavro::driver {

void WriteGreeting(report::RecordSink& console);
void WriteFileNameAdvice(report::RecordSink& console);
// The first records of the results file: writing them opens it.
void WriteBanner(report::RecordSink& file);
void WriteCalculationNotice(report::RecordSink& console);
void WritePrimaryTitle(report::Outputs& out, int32_t coilType);
void WriteClosingMessage(report::RecordSink& console);

}  // namespace tavro::driver
