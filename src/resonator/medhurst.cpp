/*
 * Finds a factor from the coil's shape by table or end rule, then scales it by the diameter in
 * centimetres.
 */
#include "resonator/medhurst.h"

#include <cstddef>

#include "common/precision.h"
#include "common/units.h"

namespace tavro::resonator {
namespace {

constexpr float kSquatFactor = 1.0f;  // below the table's last ratio
constexpr float kTallSlope = 1.2f;    // above its first: (ratio / 10) x 1.2

}  // namespace

float MedhurstFactor(float heightOverDiameter) {
    const float r = heightOverDiameter;
    // Both ends are settled first, so the searches below see only ratios within the table, or a
    // NaN. A ratio of 60 gives 6 x 1.2 = 7.2.
    if (r < MedhurstTable.back().heightOverDiameter) return kSquatFactor;
    if (r > MedhurstTable.front().heightOverDiameter)
        return Store32((double{r} / 10.0) * kTallSlope);
    // An exact match returns the tabulated factor without interpolation rounding.
    for (const MedhurstRow& row : MedhurstTable) {
        if (r == row.heightOverDiameter) return row.factor;
    }
    for (size_t i = 0; i + 1 < MedhurstTable.size(); ++i) {
        const MedhurstRow& upper = MedhurstTable[i];
        const MedhurstRow& lower = MedhurstTable[i + 1];
        if (lower.heightOverDiameter < r && r <= upper.heightOverDiameter) {
            const double a = upper.heightOverDiameter;
            const double b = lower.heightOverDiameter;
            const float w = Store32(a - b);
            // Each row is weighted by the distance to the other: 2.25 lies midway between 2.5 and
            // 2.0, giving (0.56 + 0.5) / 2 = 0.53.
            return Store32(((r - b) / w) * upper.factor + ((a - r) / w) * lower.factor);
        }
    }
    return kSquatFactor;  // a NaN ratio finds no row
}

float SelfCapacitance(float heightInches, float diameterInches) {
    const float ratio = Store32(double{heightInches} / diameterInches);
    return Store32(double{diameterInches} * MedhurstFactor(ratio) * kCmPerInch);
}

}  // namespace tavro::resonator
