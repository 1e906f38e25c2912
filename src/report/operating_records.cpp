/*
 * Prints the operating table as a series of blocks: the legend first, then one line per quantity
 * across the columns. Constant layouts fix the wording and field widths, while the WriteRow
 * helpers tag the numbers with their precision and pass them with a layout to WriteBoth. Since
 * every row is its own block, the console and the file advance row by row, console first. The
 * showLambda flag governs both the Lambda legend and the Lambda row, so neither appears without
 * the other.
 */
#include "report/operating_records.h"

#include <array>
#include <cstddef>

namespace tavro::report {
namespace {

// The row layouts below spell out eight fields by hand, so this count has to be eight: with fewer
// values WriteRecords throws std::logic_error at the first unfilled field, with more it drops the
// surplus silently.
constexpr size_t kColumns = kOperatingColumns;
using Row = OperatingTable::Row;

constexpr Item kHeader[] = {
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

// No Break stands between the two texts, so they join into one record ending in "wavelength in
// feet".
constexpr Item kLambdaExplanation[] = {
    Text(" Lambda is the secondary wire 1/4 wavelength"),
    Text(" in feet"),
};

// Every row: a label and eight fields. The first value of every row but Zsec
// ends in the same column; Zsec's label is one longer and its first field as
// wide as the others, so its values stand one column further right.
// clang-format off
constexpr Item kCtoroidRow[] = {
    Break(),      Text(" Ctoroid(pF)"), Field(6, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),  Field(8, 1),          Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr Item kFresRow[] = {
    Text(" Fres(kHz)"), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr Item kCpriRow[] = {
    Text(" Cpri (nF)"), Field(8, 2), Field(8, 2), Field(8, 2), Field(8, 2),
    Field(8, 2),        Field(8, 2), Field(8, 2), Field(8, 2),
};
// This label takes 11 characters against 10 for Fres, so the first field shrinks to 7: 11 + 7 = 10
// + 8 = 18.
constexpr Item kZpriRow[] = {
    Text(" Zpri(ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr Item kZsecRow[] = {
    Text(" Zsec(ohms)"), Field(8, 0), Field(8, 0), Field(8, 0), Field(8, 0),
    Field(8, 0),         Field(8, 0), Field(8, 0), Field(8, 0),
};
constexpr Item kQsecRow[] = {
    Text(" Qsec     "), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr Item kRacRow[] = {
    Text(" Rac (ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr Item kLambdaRow[] = {
    Text(" Lambda    "), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
// clang-format on

void WriteRow(Outputs& out, RecordLayout layout, const std::array<Value, kColumns>& values) {
    WriteBoth(out, layout, values);
}

void WriteRow(Outputs& out, RecordLayout layout, const Row& row) {
    std::array<Value, kColumns> values{};
    for (size_t i = 0; i < kColumns; ++i) values[i] = V32(row[i]);
    WriteRow(out, layout, values);
}

}  // namespace

void WriteOperatingTable(Outputs& out, const OperatingTable& table) {
    WriteBoth(out, kHeader);
    if (table.showLambda) WriteBoth(out, kLambdaExplanation);
    // Ctoroid bypasses the Row overload because its values are tagged as 64-bit; V32 would narrow
    // them to float and change how many digits may show.
    std::array<Value, kColumns> added{};
    for (size_t i = 0; i < kColumns; ++i) added[i] = V64(table.Ctoroid[i]);
    WriteRow(out, kCtoroidRow, added);
    WriteRow(out, kFresRow, table.Fres);
    WriteRow(out, kCpriRow, table.Cpri);
    WriteRow(out, kZpriRow, table.Zpri);
    WriteRow(out, kZsecRow, table.Zsec);
    WriteRow(out, kQsecRow, table.Qsec);
    WriteRow(out, kRacRow, table.Rac);
    if (table.showLambda) WriteRow(out, kLambdaRow, table.Lambda);
}

}  // namespace tavro::report
