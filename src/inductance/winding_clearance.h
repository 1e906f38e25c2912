#pragma once
// Whether the secondary fits inside the primary: the two windings, taken as
// the surfaces their wires' centres trace, meet where the secondary's radius
// reaches the primary's at a height both occupy.

#include <optional>

#include "common/coil_inputs.h"
#include "common/tuning_results.h"

namespace tavro::inductance {

// The elevations of the swept range (first to last elevation of the answers,
// either way round) at which the windings meet, or nothing when the secondary
// clears the primary throughout. The primary (its entered copies) is the
// surface whose radius grows evenly from Din / 2 at its bottom wire to
// Dout / 2 at its outer turn height (a solenoid's is constant, a spiral's
// height 0); the secondary is the cylinder of its radius from its bottom wire
// at the elevation to the top of its winding. The secondary reaches the
// primary at the primary's heights where the primary's radius is not above
// the secondary's: from the bottom wire up to the height where the two radii
// are equal, or the whole primary when the secondary is at least as wide as
// its outer turn.
std::optional<ElevationRange> WindingsIntersect(const CoilInputs& answers);

}  // namespace tavro::inductance
