#pragma once
// The report blocks that the sweep produces: the geometry echo and the wire
// lengths of the first pass, and the row of position, M and K of every pass.
// Each goes to the console and then to the results file.

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "report/record.h"

namespace tavro::report {

// Both coils' dimensions in inches and their turns as entered: 12 records,
// or 11 for a flat spiral, which has no last-turn elevation.
void WriteGeometryEcho(Outputs& out, const CoilInputs& inputs);

// Both wire lengths in feet.
void WriteWireLengths(Outputs& out, float primaryFeet, float secondaryFeet);

// One row of the mutual inductance table: position in inches, M in
// microhenries (64-bit), K.
void WriteCouplingRow(Outputs& out, const CouplingRow& row);

}  // namespace tavro::report
