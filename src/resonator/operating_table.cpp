#include "resonator/operating_table.h"

#include <cstddef>

namespace tavro::resonator {
namespace {

using report::Break;
using report::Field;
using report::Text;

constexpr size_t kColumns = kOperatingColumns;
using Row = OperatingTable::Row;

constexpr report::Item kHeader[] = {
    Break(),
    Break(),
    Text(" Operating Characteristics"),
    Break(),
    Text(" Ctoroid is the added capacitance of the top terminal."),
    Break(),
    Text(" Fres is the resonant operating frequency in kilohertz."),
    Break(),
    Text(" Cpri is the required primary capacitance in nanofarads."),
    Break(),
    Text(" Zpri is the primary surge impedance in ohms."),
    Break(),
    Text(" Zsec is the secondary surge impedance in ohms."),
    Break(),
    Text(" Qsec is the secondary coil quality factor Q."),
    Break(),
    Text(" Rac is the secondary coil RF resistance in ohms."),
};

constexpr report::Item kLambdaExplanation[] = {
    Text(" Lambda is the secondary wire 1/4 wavelength"),
    Text(" in feet"),
};

// Every row: a label and eight fields. The first value of every row but Zsec
// ends in the same column; Zsec's label is one longer and its first field as
// wide as the others, so its values stand one column further right.
// clang-format off
constexpr report::Item kCtoroidRow[] = {
    Break(),      Text(" Ctoroid(pF)"), Field(6, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),  Field(8, 1),          Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kFresRow[] = {
    Text(" Fres(kHz)"), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kCpriRow[] = {
    Text(" Cpri (nF)"), Field(8, 2), Field(8, 2), Field(8, 2), Field(8, 2),
    Field(8, 2),        Field(8, 2), Field(8, 2), Field(8, 2),
};
constexpr report::Item kZpriRow[] = {
    Text(" Zpri(ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kZsecRow[] = {
    Text(" Zsec(ohms)"), Field(8, 0), Field(8, 0), Field(8, 0), Field(8, 0),
    Field(8, 0),         Field(8, 0), Field(8, 0), Field(8, 0),
};
constexpr report::Item kQsecRow[] = {
    Text(" Qsec     "), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kRacRow[] = {
    Text(" Rac (ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kLambdaRow[] = {
    Text(" Lambda    "), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
// clang-format on

void WriteRow(report::Outputs& out, report::RecordLayout layout,
              const std::array<report::Value, kColumns>& values) {
    report::WriteBoth(out, layout, values);
}

void WriteRow(report::Outputs& out, report::RecordLayout layout, const Row& row) {
    std::array<report::Value, kColumns> values{};
    for (size_t i = 0; i < kColumns; ++i) values[i] = report::V32(row[i]);
    WriteRow(out, layout, values);
}

}  // namespace

OperatingTable ComputeOperatingTable(const OperatingInputs& in) {
    OperatingTable table;
    table.showLambda = in.lambdaSwitch == 1;
    table.Ctoroid = in.Ctoroid;
    for (size_t i = 0; i < kColumns; ++i) {
        const OperatingColumn column = ComputeOperatingColumn(in, in.Ctoroid[i]);
        table.Fres[i] = column.Fres;
        table.Cpri[i] = column.Cpri;
        table.Zpri[i] = column.Zpri;
        table.Zsec[i] = column.Zsec;
        table.Qsec[i] = column.Qsec;
        table.Rac[i] = column.Rac;
        table.Lambda[i] = column.Lambda;
    }
    return table;
}

void WriteOperatingTable(report::Outputs& out, const OperatingTable& table) {
    report::WriteBoth(out, kHeader);
    if (table.showLambda) report::WriteBoth(out, kLambdaExplanation);
    std::array<report::Value, kColumns> added{};
    for (size_t i = 0; i < kColumns; ++i) added[i] = report::V64(table.Ctoroid[i]);
    WriteRow(out, kCtoroidRow, added);
    WriteRow(out, kFresRow, table.Fres);
    WriteRow(out, kCpriRow, table.Cpri);
    WriteRow(out, kZpriRow, table.Zpri);
    WriteRow(out, kZsecRow, table.Zsec);
    WriteRow(out, kQsecRow, table.Qsec);
    WriteRow(out, kRacRow, table.Rac);
    if (table.showLambda) WriteRow(out, kLambdaRow, table.Lambda);
}

}  // namespace tavro::resonator
