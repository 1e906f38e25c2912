#pragma once
// The dialogue's answers: both coils' dimensions in inches and turns, the
// elevation range, and the primary dimensions as entered. The sweep converts
// some of these to centimetres in place and back at every pass, so between
// passes they hold inch values that may have drifted in the last bit.

#include <cstdint>

namespace tavro {

// The primary shapes' numbers, as the answers and the results keep them; what
// each shape is, inductance::PrimaryShape says (inductance/primary_shape.cpp).
enum CoilType : int32_t { kSolenoid = 1, kInvertedCone = 2, kFlatSpiral = 3 };

struct CoilInputs {
    int32_t coilType = 0;
    float primaryInnerDiameter = 0;  // inches; a solenoid's diameter
    float primaryOuterDiameter = 0;  // inches; equal to the inner for a solenoid
    float primaryHeight = 0;  // inches; solenoid height, cone outer turn height, 0 for a spiral
    float primaryTurns = 0;   // turns, as entered
    float primaryWireDiameter = 0;    // inches
    float secondaryDiameter = 0;      // inches
    float secondaryHeight = 0;        // inches, winding length
    float secondaryTurns = 0;         // turns, as entered
    float secondaryWireDiameter = 0;  // inches
    float firstElevation = 0;         // inches, secondary bottom wire above the primary's
    float lastElevation = 0;          // inches
    // Copies taken right after the primary's shape questions; never converted.
    float enteredInnerDiameter = 0;  // inches
    float enteredOuterDiameter = 0;  // inches
    float enteredHeight = 0;         // inches
};

}  // namespace tavro
