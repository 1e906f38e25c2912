/*
 * Describes the Lp, Ls and illegal-argument records as item tables, which the shared record
 * writers fill with 32-bit values.
 */
#include "report/inductance_records.h"

namespace tavro::report {
namespace {

constexpr Item kLpRecords[] = {
    Text(" Calculational Results"),
    Break(),
    Text(" Primary coil inductance in microhenries:  Lp ="),
    Field(16, 2),
};

constexpr Item kIllegalValue[] = {Text(" Illegal value for x:"), Field(16, 8)};

constexpr Item kLsRecord[] = {
    Text(" Secondary coil inductance in microhenries:  Ls ="),
    Field(16, 2),
};

}  // namespace

void WriteLpRecords(Outputs& out, float Lp) { WriteBoth(out, kLpRecords, {V32(Lp)}); }

void WriteLsRecord(Outputs& out, float Ls) { WriteBoth(out, kLsRecord, {V32(Ls)}); }

std::string IllegalValueRecord(float x) {
    // Collected in memory so that the caller gets the text itself; the table has no break, so the
    // first record is the whole message.
    RecordCollector record;
    WriteRecords(record, kIllegalValue, {V32(x)});
    return record.records.front();
}

}  // namespace tavro::report
