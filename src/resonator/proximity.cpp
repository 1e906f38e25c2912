#include "resonator/proximity.h"

#include <cstddef>
#include <limits>

#include "common/precision.h"
#include "resonator/skin_effect.h"

namespace tavro::resonator {
namespace {

constexpr float kWidelySpaced = 0.1f;  // below this d/p the turns do not see each other
constexpr float kTouching = 1.0f;
constexpr float kLongestCoil = 10.0f;

constexpr float kUndefined = std::numeric_limits<float>::quiet_NaN();
constexpr size_t kNotFound = std::numeric_limits<size_t>::max();

}  // namespace

float ProximityFactor(float heightInches, float diameterInches, float wireDiameterInches,
                      float pitchInches) {
    const auto& rows = ProximityGrid.lengthOverDiameter;
    const auto& columns = ProximityGrid.wireOverPitch;
    const auto& grid = ProximityGrid.factor;

    float s = Store32(double{wireDiameterInches} / pitchInches);
    if (s < kWidelySpaced) return 1.0f;
    if (s > kTouching) s = kTouching;
    float q = Store32(double{heightInches} / diameterInches);
    if (q > kLongestCoil) q = kLongestCoil;

    // Row j: the highest of the first ten row values at or below q. With q
    // at 10 that is the row for 8, taken all the way to the row for 10.
    size_t j = kNotFound;
    for (size_t candidate = rows.size() - 1; candidate-- > 0;) {
        if (rows[candidate] <= q) {
            j = candidate;
            break;
        }
    }
    if (j == kNotFound) return kUndefined;  // a negative or NaN length over diameter
    const double rowT = (double{q} - rows[j]) / (double{rows[j + 1]} - rows[j]);
    const float tq = Store32(rowT);
    const float tqc = Store32(1.0 - rowT);

    // Column k: the first column value at or below s, from the second column
    // on; k - 1 is the column before it (s between 0.9 and 1 interpolates
    // between the columns for 1.0 and 0.9).
    size_t k = kNotFound;
    for (size_t candidate = 1; candidate < columns.size(); ++candidate) {
        if (columns[candidate] <= s) {
            k = candidate;
            break;
        }
    }
    if (k == kNotFound) return kUndefined;  // a NaN spacing
    const double columnT = (double{s} - columns[k - 1]) / (double{columns[k]} - columns[k - 1]);
    const float ts = Store32(columnT);
    const float tsc = Store32(1.0 - columnT);

    const float p1 = Store32(double{grid[j][k - 1]} * tqc * tsc);
    const float p2 = Store32(double{grid[j][k]} * tqc * ts);
    const float p3 = Store32(double{grid[j + 1][k]} * tq * ts);
    const float p4 = Store32(double{grid[j + 1][k - 1]} * tq * tsc);
    return Store32(((double{p1} + p2) + p3) + p4);
}

float AcResistance(float rdcOhms, float frequencyHz, float gaugeDiameterInches, float heightInches,
                   float diameterInches, float wireDiameterInches, float pitchInches) {
    const float skin = SkinResistance(rdcOhms, frequencyHz, gaugeDiameterInches);
    const float proximity =
        ProximityFactor(heightInches, diameterInches, wireDiameterInches, pitchInches);
    return Store32(double{skin} * proximity);
}

}  // namespace tavro::resonator
