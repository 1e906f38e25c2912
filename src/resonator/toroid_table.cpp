/*
 * Fills a grid of toroid capacitances, outside diameter down the rows and circle diameter across
 * the columns, both converted to centimetres before the formula; the switch test is separate, and
 * the fill does not consult it.
 */
#include "resonator/toroid_table.h"

#include <array>
#include <cstddef>

#include "common/units.h"
#include "resonator/toroid_capacitance.h"

namespace tavro::resonator {
namespace {

constexpr size_t kCircleDiameters = ToroidTable::kCircles;
// Column labels only: the fill loop steps its own circle diameter an inch per column, so the two
// must change together.
constexpr std::array<double, kCircleDiameters> kCircleDiameterInches = {
    1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
constexpr int32_t kSmallestOutsideDiameter = 4;   // inches
constexpr int32_t kLargestOutsideDiameter = 100;  // inches
constexpr int32_t kOutsideDiameterStep = 2;       // inches
// (100 - 4) / 2 + 1 = 49 rows; the fill loop indexes rows unchecked and relies on this match.
static_assert((kLargestOutsideDiameter - kSmallestOutsideDiameter) / kOutsideDiameterStep + 1 ==
              ToroidTable::kRows);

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
            // The running sum of a 32-bit 2.54 in double stays exact over twelve columns, so it
            // equals (c + 1) times the factor.
            circleCm = circleCm + kCmPerInch;
        }
    }
    return table;
}

}  // namespace tavro::resonator
