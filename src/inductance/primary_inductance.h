#pragma once
// The primary's self-inductance by its shape.

#include "common/coil_inputs.h"
#include "report/record.h"

namespace tavro::inductance {

// Lp in microhenries for the primary of `inputs.coilType`:
// - solenoid: SolenoidInductance of the working diameter, height and turns;
// - inverted cone: the blend of SpiralInductance and of SolenoidInductance at
//   the mean diameter (Din + Dout) / 2 and the outer turn height;
// - flat spiral: SpiralInductance.
// Cone and spiral read the dimensions as entered (the `entered...` copies),
// with the entered turns and wire diameter. The solenoid formula's range
// record, if any, goes to `console`. Any other coil type gives 0.
float PrimaryInductance(const CoilInputs& inputs, report::RecordSink& console);

}  // namespace tavro::inductance
