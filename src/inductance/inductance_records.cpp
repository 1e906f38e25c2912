/*
 * Lays out report lines as constant tables of text and a numeric field, then fills the field from
 * a 32-bit value. The two inductance writers send theirs to both outputs, while the illegal-value
 * text is collected and returned as a string.
 */
#include "inductance/inductance_records.h"

namespace tavro::inductance {
namespace {

constexpr report::Item kLpRecords[] = {
    report::Text(" Calculational Results"),
    report::Break(),
    report::Text(" Primary coil inductance in microhenries:  Lp ="),
    report::Field(16, 2),
};

constexpr report::Item kIllegalValue[] = {report::Text(" Illegal value for x:"),
                                          report::Field(16, 8)};

constexpr report::Item kLsRecord[] = {
    report::Text(" Secondary coil inductance in microhenries:  Ls ="),
    report::Field(16, 2),
};

}  // namespace

void WriteLpRecords(report::Outputs& out, float Lp) {
    report::WriteBoth(out, kLpRecords, {report::V32(Lp)});
}

void WriteLsRecord(report::Outputs& out, float Ls) {
    report::WriteBoth(out, kLsRecord, {report::V32(Ls)});
}

// Returns the first collected record, so the layout must yield at least one.
std::string IllegalValueRecord(float x) {
    report::RecordCollector record;
    report::WriteRecords(record, kIllegalValue, {report::V32(x)});
    return record.records.front();
}

}  // namespace tavro::inductance
