#pragma once
// The benchmarks' coils: the worked example's flat spiral (6 to 20 in, wire
// 0.25 in) around its 4.5 x 20 in secondary of 0.0179 in wire, swept from 0
// to 10 in, with the turns each benchmark wants.

#include "common/coil_inputs.h"

namespace tavro::bench {

inline CoilInputs SpiralCoils(float primaryTurns, float secondaryTurns) {
    CoilInputs c{};
    c.coilType = kFlatSpiral;
    c.primaryInnerDiameter = c.enteredInnerDiameter = 6;
    c.primaryOuterDiameter = c.enteredOuterDiameter = 20;
    c.primaryTurns = primaryTurns;
    c.primaryWireDiameter = 0.25f;
    c.secondaryDiameter = 4.5f;
    c.secondaryHeight = 20;
    c.secondaryTurns = secondaryTurns;
    c.secondaryWireDiameter = 0.0179f;
    c.firstElevation = 0;
    c.lastElevation = 10;
    return c;
}

}  // namespace tavro::bench
