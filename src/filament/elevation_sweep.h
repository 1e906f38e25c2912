#pragma once
// The elevation sweep: the secondary is moved along the common axis from the
// first elevation to the last in fixed steps, and at every elevation the
// mutual inductance M of the two chains is summed and the coefficient of
// coupling K = M / sqrt(Lp Ls) formed. The first pass is also when the
// one-time blocks of the report are written and Lp and Ls are obtained.

#include <cstdint>
#include <functional>
#include <ostream>

#include "common/coil_inputs.h"
#include "filament/thread_count.h"
#include "report/record.h"

namespace tavro::filament {

// Both wire lengths as measured on the first elevation, in cm.
struct FirstPassLengths {
    float primaryWireLengthCm;    // the primary polygon
    float secondaryWireLengthCm;  // the ideal secondary helix
};

struct SelfInductances {
    float Lp;  // uH
    float Ls;  // uH
};

// The first pass's one-time work, run once the dimensions are back in inches:
// writes the geometry echo and the first-pass blocks and returns Lp and Ls.
using FirstPassWork = std::function<SelfInductances(const FirstPassLengths&)>;

struct SweepOptions {
    ThreadSetting threads;   // for the double sum
    std::ostream* progress;  // non-null only when standard error is a terminal
};

// The step as used (negated when the first elevation lies above the last) and
// the number of passes, trunc(((last + step) - first) / step): 0 or less means
// no pass at all. A zero step leaves the quotient without a value (infinite or
// NaN) and gives no pass.
struct ElevationPlan {
    float step;  // inches
    int32_t passes;
};
ElevationPlan PlanElevations(float firstElevation, float lastElevation, float elevationStep);

// Runs every pass. The coil dimensions in inputs are turned into cm in place
// at the start of each pass and back into inches after its sum, so they may
// drift in the last bit from pass to pass; everything the report and the
// first-pass work read is in inches. Writes one row of position, M and K per
// pass. With no pass, nothing is written and firstPass is not called.
void RunElevationSweep(CoilInputs& inputs, float elevationStep, report::Outputs& out,
                       const FirstPassWork& firstPass, const SweepOptions& options);

}  // namespace tavro::filament
