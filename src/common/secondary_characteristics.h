#pragma once
// What the first pass of the sweep learns about the secondary winding.

#include <cstdint>

namespace tavro {

// Zero until the first pass fills it; a run without a pass keeps the zeros.
struct SecondaryCharacteristics {
    float figureOfMerit = 0;        // sqrt(Ls / Lp), dimensionless
    int32_t gauge = 0;              // nearest wire gauge, 1..40
    float gaugeDiameterInches = 0;  // diameter of that gauge
    float ohmsPer1000Ft = 0;        // resistance of that gauge per 1000 ft
    float dcResistanceOhms = 0;     // the whole winding
    float selfCapacitancePf = 0;    // Medhurst, one end grounded
};

}  // namespace tavro
