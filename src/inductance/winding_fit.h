#pragma once
// Whether the windings can be wound as answered: the turns, each a wire's
// diameter wide, side by side along the length the winding has. Diameters
// are to the wire's centre line, so a flat spiral of N turns from Din to
// Dout has the pitch (Dout - Din) / 2N and its N wires fit when N d is no
// more than its radial band (Dout - Din) / 2; a solenoid's turns lie along
// its height, a cone's along its slant, the secondary's along its winding
// length.

#include <vector>

#include "common/coil_inputs.h"
#include "common/winding_fit.h"

namespace tavro::inductance {

// The windings of `answers` (the entered copies of the primary) whose turns
// do not fit: the primary first, then the secondary. Exactly fitting turns
// (close wound) fit.
std::vector<WindingMisfit> WindingMisfits(const CoilInputs& answers);

}  // namespace tavro::inductance
