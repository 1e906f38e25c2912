#pragma once
// The primary's self-inductance by its shape.

#include "common/coil_inputs.h"
#include "inductance/solenoid.h"

namespace tavro::inductance {

// Lp in microhenries for the primary of `inputs.coilType`, by its shape's
// formula (primary_shape.cpp):
// - solenoid: SolenoidInductance of the working diameter, height and turns;
// - inverted cone: the blend of SpiralInductance and of SolenoidInductance at
//   the mean diameter (Din + Dout) / 2 and the outer turn height;
// - flat spiral: SpiralInductance.
// Cone and spiral read the dimensions as entered (the `entered...` copies),
// with the entered turns and wire diameter. The solenoid formula's
// out-of-range arguments, if any, go to `outOfRange` when given. A number
// that names no shape gives 0.
float PrimaryInductance(const CoilInputs& inputs, OutOfRangeArguments* outOfRange = nullptr);

}  // namespace tavro::inductance
