#pragma once
// The elevation for a wanted coupling: wherever two neighbouring rows of the
// sweep bracket the target K, a bracketing root finder (regula falsi with the
// Illinois correction) narrows the bracket to 0.001 in, summing M at each new
// elevation exactly as a pass of the sweep would.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "common/run_results.h"
#include "common/target_search.h"
#include "filament/lane_path.h"

namespace tavro::filament {

// The bracket a search stops at, in inches: the elevation reported lies
// within this distance of the one where K equals the target.
inline constexpr double kTargetToleranceInches = 0.001;

// A pass at a new elevation (inches): the row a sweep pass there would give.
using ElevationPass = std::function<CouplingRow(float elevationInches)>;

// Every crossing of targetK between neighbouring rows, in sweep order. A row
// whose K equals the target is a crossing itself, found without a new pass.
// Rows with an undefined K bracket nothing. The range of K covers the rows
// with a defined K.
TargetSearch FindTargetElevations(std::span<const CouplingRow> rows, float targetK,
                                  const ElevationPass& pass);

// The same double sum as the sweep's, for the coils as the sweep left them
// (inch dimensions) and its Lp and Ls: the chains are built once and each
// call sums M for the secondary standing at a new elevation.
class ElevationProbe {
public:
    ElevationProbe(const CoilInputs& dimensions, float Lp, float Ls, int32_t threads,
                   LanePath lanes = FastestLanePath());
    ~ElevationProbe();
    ElevationProbe(const ElevationProbe&) = delete;
    ElevationProbe& operator=(const ElevationProbe&) = delete;

    CouplingRow At(float elevationInches);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tavro::filament
