#pragma once
// DC resistance of the secondary winding from the nearest wire gauge.

#include <cstdint>

namespace tavro::resonator {

struct DcResistanceResult {
    float ohms;                 // the whole winding
    int32_t gauge;              // nearest gauge, 1..40
    float gaugeDiameterInches;  // that gauge's diameter
    float ohmsPer1000Ft;        // that gauge's resistance per 1000 ft
};

// The winding of a wire diameter in inches and a wire length in feet is taken
// to be of the nearest gauge; its resistance is that gauge's ohms per 1000 ft
// scaled by the length. About 18 thousandths of an inch is gauge 25, about
// 33 ohms per 1000 ft.
DcResistanceResult DcResistance(float wireDiameterInches, float wireLengthFeet);

}  // namespace tavro::resonator
