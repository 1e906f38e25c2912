#pragma once
// The windings of the coupled pair as coaxial loops, one per turn, on the
// same geometry as the segment chains: the primary is a conical helix whose
// radius grows evenly from the inner to the outer radius and whose height
// grows evenly from 0 to the primary height over its turns (a solenoid has
// equal radii, a flat spiral height 0); the secondary is a cylindrical helix
// rising evenly from its bottom wire at the elevation to the top of its
// winding. Each turn becomes one loop at the radius and height the helix has
// half-way through that turn; a last, partial turn becomes a loop half-way
// through its part, weighted by its fraction. Diameters and heights in
// inches as entered; the loops in centimetres.

#include <vector>

#include "inductance/coaxial_loops.h"

namespace tavro::inductance {

// No turns (0 or fewer) give no loops.
std::vector<CoaxialLoop> PrimaryTurnLoops(double innerDiameterInches, double outerDiameterInches,
                                          double heightInches, double turns);

std::vector<CoaxialLoop> SecondaryTurnLoops(double diameterInches, double heightInches,
                                            double turns, double elevationInches);

}  // namespace tavro::inductance
