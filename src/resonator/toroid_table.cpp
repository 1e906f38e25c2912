#include "resonator/toroid_table.h"

#include <array>
#include <cstddef>

#include "common/units.h"
#include "resonator/toroid_capacitance.h"

namespace tavro::resonator {
namespace {

using report::Blanks;
using report::Break;
using report::Field;
using report::Text;

constexpr size_t kCircleDiameters = ToroidTable::kCircles;
constexpr std::array<double, kCircleDiameters> kCircleDiameterInches = {
    1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
constexpr int32_t kSmallestOutsideDiameter = 4;   // inches
constexpr int32_t kLargestOutsideDiameter = 100;  // inches
constexpr int32_t kOutsideDiameterStep = 2;       // inches
static_assert((kLargestOutsideDiameter - kSmallestOutsideDiameter) / kOutsideDiameterStep + 1 ==
              ToroidTable::kRows);

// clang-format off
constexpr report::Item kHeader[] = {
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

constexpr report::Item kRow[] = {
    Blanks(1),   Field(6, 0),
    Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2),
    Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2), Field(6, 2),
};
// clang-format on

}  // namespace

bool ToroidTableEnabled(int32_t toroidTableSwitch) {
    const auto low16 = static_cast<int16_t>(static_cast<uint16_t>(toroidTableSwitch & 0xFFFF));
    return low16 == 1;
}

ToroidTable ComputeToroidTable() {
    ToroidTable table;
    table.circleDiametersInches = kCircleDiameterInches;
    size_t r = 0;
    for (int32_t od = kSmallestOutsideDiameter; od <= kLargestOutsideDiameter;
         od += kOutsideDiameterStep, ++r) {
        ToroidTable::Row& row = table.rows[r];
        row.outsideDiameterInches = static_cast<float>(od);
        const double odCm = static_cast<double>(od) * kCmPerInch;
        double circleCm = kCmPerInch;
        for (size_t c = 0; c < kCircleDiameters; ++c) {
            row.picofarads[c] = ToroidFormulaCapacitance(odCm, circleCm);
            circleCm = circleCm + kCmPerInch;
        }
    }
    return table;
}

void WriteToroidTable(report::RecordSink& file, const ToroidTable& table) {
    std::array<report::Value, kCircleDiameters> header{};
    for (size_t c = 0; c < kCircleDiameters; ++c) {
        header[c] = report::V64(table.circleDiametersInches[c]);
    }
    report::WriteRecords(file, kHeader, header);
    for (const ToroidTable::Row& row : table.rows) {
        std::array<report::Value, 1 + kCircleDiameters> values{};
        values[0] = report::V32(row.outsideDiameterInches);
        for (size_t c = 0; c < kCircleDiameters; ++c)
            values[1 + c] = report::V64(row.picofarads[c]);
        report::WriteRecords(file, kRow, values);
    }
}

}  // namespace tavro::resonator
