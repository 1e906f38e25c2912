#pragma once
// The elevation sweep: the secondary is moved along the common axis from the
// first elevation to the last in fixed steps, and at every elevation the
// mutual inductance M of the two chains is summed and the coefficient of
// coupling K = M / sqrt(Lp Ls) formed. The first pass is also when Lp and Ls
// are obtained.

#include <cstdint>
#include <functional>
#include <ostream>

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/segment_store.h"
#include "filament/thread_count.h"
#include "filament/winding_plan.h"

namespace tavro::filament {

struct SelfInductances {
    float Lp;  // uH
    float Ls;  // uH
};

struct PassGeometry;

// The first pass's one-time work, run once its sum is done and before its
// row, on the geometry that pass summed: returns Lp and Ls, which every K
// divides by.
using FirstPassWork = std::function<SelfInductances(const PassGeometry& firstPass)>;
// Takes each pass's row as the pass ends.
using RowWork = std::function<void(const CouplingRow&)>;

// Told the pass now running (from 1), the number of passes and the share of
// the running pass done so far; called on the sweep's thread. It may throw to
// stop the sweep: the exception leaves the sweep between two chunks of the
// sum, once the chunks begun on other threads are done.
using SweepObserver = std::function<void(int32_t pass, int32_t passes, double passFraction)>;

struct SweptLengths;
// A pass's M in uH from outside the sweep, in place of its own sum, for a
// caller that shares the passes out to calculators of its own: the pass is
// the one PlanPass(lengthsInches, elevationInches, answers) plans, `answers`
// being the sweep's. Called in pass order; may throw std::bad_alloc, as the
// sweep's own sum may.
using PassSum = std::function<double(const CoilInputs& answers, const SweptLengths& lengthsInches,
                                     float elevationInches)>;

struct SweepOptions {
    ThreadSetting threads;             // for the double sum
    std::ostream* progress = nullptr;  // non-null only when standard error is a terminal
    SweepObserver observer = {};       // may be empty
    std::ostream* warnings = nullptr;  // standard error, for the note before a long sweep
    PassSum passSum = {};              // may be empty: the sweep sums every pass itself
};

// The step as used (negated when the first elevation lies above the last) and
// the number of passes, trunc(((last + step) - first) / step): 0 or less means
// no pass at all. A zero step leaves the quotient without a value (infinite or
// NaN) and gives no pass. Equal first and last elevations give exactly one
// pass with any other step, however large the elevations (where last + step
// would round back to last) or small the step (where it would vanish).
struct ElevationPlan {
    float step;  // inches
    int32_t passes;
    bool countable;  // false when the quotient passes 2,147,483,647: passes then saturates
};
ElevationPlan PlanElevations(float firstElevation, float lastElevation, float elevationStep);

// The lengths a pass converts to centimetres for its sum and back to inches
// afterwards, each conversion stored as a 32-bit real. A round trip may move a
// value by its last bit and the next pass starts from the moved value, so the
// sweep carries these from pass to pass as its own state.
struct SweptLengths {
    float primaryInnerDiameter;
    float primaryOuterDiameter;
    float primaryHeight;
    float secondaryDiameter;
    float secondaryHeight;

    static SweptLengths Of(const CoilInputs& inputs);
    // `inputs` with these lengths in place of its own.
    CoilInputs In(CoilInputs inputs) const;
    SweptLengths IntoCentimetres() const;
    SweptLengths IntoInches() const;
};

// What one pass sums: the lengths and the position in centimetres, and both
// winding plans made from them.
struct PassGeometry {
    SweptLengths centimetres;
    float positionCm;
    WindingPlan secondary;
    WindingPlan primary;
};
PassGeometry PlanPass(const SweptLengths& inches, float positionInches, const CoilInputs& turns);

// Builds the primary chain of `pass` into the store and returns M in uH.
double SumPass(const PassGeometry& pass, float secondaryTurns, SegmentStore& store,
               MutualInductanceKernel& kernel);

// K = M / sqrt(Lp Ls), stored as a 32-bit real. No guard: Lp Ls of 0 gives an
// infinite K, a negative product NaN.
float Coupling(double M, const SelfInductances& self);

// Runs the passes of `plan` (PlanElevations of the answers' elevations),
// handing each row to `row` as the pass ends; `inputs` is not changed. With
// no pass, neither callback is called. Returns the swept lengths in inches as
// the last pass left them (the answers' own without a pass).
SweptLengths RunElevationSweep(const CoilInputs& inputs, const ElevationPlan& plan,
                               const FirstPassWork& firstPass, const RowWork& row,
                               const SweepOptions& options);

}  // namespace tavro::filament
