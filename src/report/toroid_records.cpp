/*
 * Writes the toroid capacitance table to a single sink: a heading block with the circle diameters,
 * then one record per outside diameter. Both layouts spell out their twelve circle fields, while
 * the value arrays are sized from ToroidTable::kCircles, so the two have to agree.
 */
#include "report/toroid_records.h"

#include <array>
#include <cstddef>

namespace tavro::report {
namespace {

constexpr size_t kCircleDiameters = ToroidTable::kCircles;

// clang-format off
constexpr Item kHeader[] = {
    Break(),
    Break(),
    Break(),
    Text(" Table of Toroid Capacitance in picofarads (pF)"),
    Break(),
    Text(" Reference: Australian Journal of Physics, V7 1953,"),
    Text(" pp 347-350"),
    Break(),
    Text(" 1st Column Is Toroid Outside Diameter In Inches"),
    Break(),
    Break(),
    Blanks(24),
    Text(" Torus Circle Diameter in Inches"),
    Break(),
    Blanks(1),
    Blanks(6),
    Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0),
    Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0), Field(6, 0),
};

// Blanks, row label and twelve fields of six make 79 columns. The heading's seven blanks match the
// first two items here, which puts each circle diameter over its own column.
constexpr Item kRow[] = {
    Blanks(1),   Field(6, 0),
    Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2),
    Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2),
};
// clang-format on

}  // namespace

void WriteToroidTable(RecordSink& file, const ToroidTable& table) {
    std::array<Value, kCircleDiameters> header{};
    for (size_t c = 0; c < kCircleDiameters; ++c) {
        header[c] = V64(table.circleDiametersInches[c]);
    }
    WriteRecords(file, kHeader, header);
    for (const ToroidTable::Row& row : table.rows) {
        // The outside diameter takes the first slot, so the capacitance of circle c goes to slot 1
        // + c.
        std::array<Value, 1 + kCircleDiameters> values{};
        values[0] = V32(row.outsideDiameterInches);
        for (size_t c = 0; c < kCircleDiameters; ++c) values[1 + c] = V64(row.picofarads[c]);
        WriteRecords(file, kRow, values);
    }
}

}  // namespace tavro::report
