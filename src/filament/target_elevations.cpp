#include "filament/target_elevations.h"

#include <algorithm>
#include <cmath>

#include "common/precision.h"
#include "common/units.h"
#include "filament/elevation_sweep.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/segment_store.h"

namespace tavro::filament {
namespace {

// Regula falsi between two rows whose K lie on either side of the target,
// with the Illinois correction (the value kept at an end that does not move
// twice running is halved), so that both ends close in, and bisection
// wherever that is slow. Elevations are
// 32-bit, as in the sweep; where the next estimate would not lie strictly
// inside the bracket, the midpoint is taken instead.
CouplingRow Narrow(CouplingRow low, CouplingRow high, float targetK, const ElevationPass& pass,
                   int32_t& passes) {
    double fLow = double{low.K} - targetK;
    double fHigh = double{high.K} - targetK;
    int lastMoved = 0;  // -1: the low end moved last, +1: the high end
    // Should the bracket fail to halve within three steps, bisect.
    double halvingMark = std::fabs(double{high.positionInches} - low.positionInches);
    int32_t stale = 0;
    for (;;) {
        const double a = low.positionInches;
        const double b = high.positionInches;
        const double width = std::fabs(b - a);
        if (width <= kTargetToleranceInches) break;
        if (width <= halvingMark / 2) {
            halvingMark = width;
            stale = 0;
        } else {
            ++stale;
        }
        float next =
            stale >= 3 ? Store32((a + b) / 2) : Store32(a - fLow * (b - a) / (fHigh - fLow));
        if (!(next > std::min(a, b) && next < std::max(a, b))) next = Store32((a + b) / 2);
        if (!(next > std::min(a, b) && next < std::max(a, b))) break;  // no float in between
        const CouplingRow row = pass(next);
        ++passes;
        const double f = double{row.K} - targetK;
        if (!std::isfinite(f)) break;
        if (f == 0) return row;
        if ((f < 0) == (fLow < 0)) {
            low = row;
            fLow = f;
            if (lastMoved == -1) fHigh /= 2;
            lastMoved = -1;
        } else {
            high = row;
            fHigh = f;
            if (lastMoved == 1) fLow /= 2;
            lastMoved = 1;
        }
    }
    return std::fabs(fLow) <= std::fabs(fHigh) ? low : high;
}

}  // namespace

TargetSearch FindTargetElevations(std::span<const CouplingRow> rows, float targetK,
                                  const ElevationPass& pass) {
    TargetSearch search;
    search.targetK = targetK;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CouplingRow& row = rows[i];
        if (!std::isfinite(row.K)) continue;
        search.lowestK = std::min(search.lowestK.value_or(row.K), row.K);
        search.highestK = std::max(search.highestK.value_or(row.K), row.K);
        if (row.K == targetK) {
            search.crossings.push_back(row);
            continue;
        }
        if (i + 1 == rows.size()) continue;
        const CouplingRow& next = rows[i + 1];
        if (!std::isfinite(next.K) || next.K == targetK) continue;
        if ((row.K < targetK) != (next.K < targetK)) {
            search.crossings.push_back(Narrow(row, next, targetK, pass, search.extraPasses));
        }
    }
    return search;
}

struct ElevationProbe::State {
    State(const CoilInputs& d, float Lp, float Ls, int32_t threads, LanePath lanes)
        : dimensions(d), self{Lp, Ls}, kernel(threads, lanes) {}
    CoilInputs dimensions;  // inches, as the sweep left them
    SelfInductances self;
    std::unique_ptr<SegmentStore> store = std::make_unique<SegmentStore>();
    MutualInductanceKernel kernel;
};

ElevationProbe::ElevationProbe(const CoilInputs& d, float Lp, float Ls, int32_t threads,
                               LanePath lanes)
    : state_(std::make_unique<State>(d, Lp, Ls, threads, lanes)) {}

ElevationProbe::~ElevationProbe() = default;

CouplingRow ElevationProbe::At(float elevationInches) {
    State& s = *state_;
    // The pass's own steps: the dimensions into centimetres, both chains, the sum.
    const PassGeometry pass =
        PlanPass(SweptLengths::Of(s.dimensions), elevationInches, s.dimensions);
    const double M = SumPass(pass, s.dimensions.secondaryTurns, *s.store, s.kernel);
    return CouplingRow{CentimetresToInches(pass.positionCm), M, Coupling(M, s.self)};
}

}  // namespace tavro::filament
