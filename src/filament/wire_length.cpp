/*
 * Unrolls the helix turn by turn to get its length, and converts lengths to feet.
 */
#include "filament/wire_length.h"

#include <cmath>

#include "common/precision.h"
#include "filament/constants.h"

namespace tavro::filament {

float SecondaryWireLength(float radiusCm, float heightCm, float turns) {
    const float circumference = Store32(double{kTwoPi32} * radiusCm);
    const float pitch = Store32(double{heightCm} / turns);
    const double c = circumference;
    const double p = pitch;
    // A circumference of 3 and a pitch of 4 give 5 cm a turn.
    return Store32(std::sqrt(c * c + p * p) * turns);
}

float CentimetresToFeet(float lengthCm) {
    return Store32((double{lengthCm} / kCmPerInch) / kInchesPerFoot);
}

}  // namespace tavro::filament
