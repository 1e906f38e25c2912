#pragma once
// A coil's answers as the dialogue stores them: the entered copies equal the
// primary's dimensions, the elevations 0.

#include <cstdint>

#include "common/coil_inputs.h"

namespace tavro::testing {

inline CoilInputs CoilAnswers(int32_t coilType, float inner, float outer, float height, float turns,
                              float wire, float secondaryDiameter, float secondaryHeight,
                              float secondaryTurns, float secondaryWire = 0.0179f) {
    CoilInputs c;
    c.coilType = coilType;
    c.primaryInnerDiameter = c.enteredInnerDiameter = inner;
    c.primaryOuterDiameter = c.enteredOuterDiameter = outer;
    c.primaryHeight = c.enteredHeight = height;
    c.primaryTurns = turns;
    c.primaryWireDiameter = wire;
    c.secondaryDiameter = secondaryDiameter;
    c.secondaryHeight = secondaryHeight;
    c.secondaryTurns = secondaryTurns;
    c.secondaryWireDiameter = secondaryWire;
    return c;
}

}  // namespace tavro::testing
