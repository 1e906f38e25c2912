#include "resonator/skin_effect.h"

#include <cmath>
#include <cstddef>

#include "common/precision.h"
#include "common/units.h"

namespace tavro::resonator {
namespace {

constexpr float kCopperSkinConstant = 0.2142f;  // per (cm sqrt(Hz)), for copper

}  // namespace

float SkinEffectRatio(float x) {
    const SkinEffectRow& last = SkinEffectTable.back();
    if (x <= 0.0f) return SkinEffectTable.front().ratio;
    if (x > last.x) return Store32(x / (2.0 * std::sqrt(2.0)));
    if (x == last.x) return last.ratio;
    for (size_t i = 0; i + 1 < SkinEffectTable.size(); ++i) {
        const SkinEffectRow& low = SkinEffectTable[i];
        const SkinEffectRow& high = SkinEffectTable[i + 1];
        if (low.x <= x && x < high.x) {
            const float t = Store32((double{x} - low.x) / (double{high.x} - low.x));
            return Store32(double{low.ratio} * (1.0 - t) + double{high.ratio} * t);
        }
    }
    return Store32(x);  // a NaN parameter: no row brackets it, and the NaN carries on
}

float SkinResistance(float rdcOhms, float frequencyHz, float gaugeDiameterInches) {
    // The diameter in centimetres is held as a 32-bit value before it is halved.
    const double radiusCm = double{Store32(double{gaugeDiameterInches} * kCmPerInch)} / 2.0;
    const float x = Store32(std::sqrt(double{frequencyHz}) * radiusCm * kCopperSkinConstant);
    return Store32(double{rdcOhms} * SkinEffectRatio(x));
}

}  // namespace tavro::resonator
