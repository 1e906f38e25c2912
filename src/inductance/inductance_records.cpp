#include "inductance/inductance_records.h"

namespace tavro::inductance {
namespace {

constexpr report::Item kLpRecords[] = {
    report::Text(" Calculational Results"),
    report::Break(),
    report::Text(" Primary coil inductance in microhenries:  Lp ="),
    report::Field(16, 2),
};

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

}  // namespace tavro::inductance
