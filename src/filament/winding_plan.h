#pragma once
// How a winding is cut into straight pieces. Both coils wind from angle 0 on
// the +x axis with increasing angle about the common z axis.
//
// The number of pieces per turn follows from a chord rule: a chord of a
// circle of radius R whose sagitta is f * R has length 2 R sqrt(1 - (1 - f)^2),
// so R cancels and f alone fixes the count (f = 0.002: 50 per turn, primary;
// f = 0.0025: 44 per turn, secondary).

#include <cstdint>

namespace tavro::filament {

struct WindingPlan {
    float startRadiusCm;      // innermost radius of the primary; the secondary's radius
    float radiusStepCm;       // primary: radial growth per piece; secondary: 0, not used
    float heightStepCm;       // primary: rise per piece; secondary: 0 (the rise follows the angle)
    int32_t segmentsPerTurn;  // from the chord rule
    float degreesPerSegment;  // 360 / segmentsPerTurn
    int32_t segmentCount;  // trunc(segmentsPerTurn * turns); primary at most the store's capacity
};

// The primary as a conical helix: radius from inner to outer, height from 0
// to heightCm. The pieces per turn come from the outer radius and shrink (the
// chord grows by 5 % at a time) until the chain fits the segment store.
// Degenerate input is not refused: a count of 1 divides by zero in the steps
// (non-finite steps), a zero outer diameter or more than 8,190 turns leaves
// 0 pieces per turn, an infinite angle step and an empty chain.
WindingPlan PlanPrimary(float innerDiameterCm, float outerDiameterCm, float heightCm, float turns);

// Whether the primary's first chord can be lengthened at all: below about
// 2.3e-43 cm (9e-44 in) of outer diameter the 32-bit chord is 0 or so small a
// denormal that 5 % more rounds back to it. Such a primary can only be cut into as many
// pieces as its chord gives, and PlanPrimary gives it none once they do not fit.
bool PrimaryChordCanGrow(float outerDiameterCm);

// The secondary as a cylindrical helix; its count has no upper limit, since
// its pieces are generated while the sum runs and never stored.
WindingPlan PlanSecondary(float diameterCm, float turns);

}  // namespace tavro::filament
