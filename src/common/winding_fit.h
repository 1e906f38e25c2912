#pragma once
// Whether a winding's turns, side by side, fit in the length the answers give
// it: the secondary's winding length, a flat spiral's radial band, a
// solenoid primary's height, an inverted cone's slant.

#include <cstdint>

namespace tavro {

struct WindingMisfit {
    enum class Winding { kPrimary, kSecondary };
    enum class Length { kWinding, kRadialBand, kHeight, kSlant };
    Winding winding = Winding::kSecondary;
    Length length = Length::kWinding;  // which length the turns must fit in
    float turns = 0;
    float wireInches = 0;
    double neededInches = 0;     // turns x wire
    double availableInches = 0;  // the length they have
};

}  // namespace tavro
