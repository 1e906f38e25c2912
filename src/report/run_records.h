#pragma once
// The blocks of the report that belong to the run as a whole: greeting,
// file-name advice, results-file banner, calculation notice, primary title
// and closing message.

#include <cstdint>

#include "report/record.h"

namespace tavro::report {

void WriteGreeting(RecordSink& console);
void WriteFileNameAdvice(RecordSink& console);
// The first records of the results file: writing them opens it.
void WriteBanner(RecordSink& file);
void WriteCalculationNotice(RecordSink& console);
void WritePrimaryTitle(Outputs& out, int32_t coilType);
void WriteClosingMessage(RecordSink& console);

}  // namespace tavro::report
