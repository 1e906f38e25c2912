#include "inductance/turn_loops.h"

#include <cmath>
#include <cstddef>

#include "common/units.h"

namespace tavro::inductance {
namespace {

// Loops along a helix of `turns` turns: radius and height are linear in the
// share of the winding done, from (r0, z0) at its start to (r1, z1) at its end.
std::vector<CoaxialLoop> HelixLoops(double r0, double r1, double z0, double z1, double turns) {
    std::vector<CoaxialLoop> loops;
    if (!(turns > 0.0)) {
        return loops;
    }
    const double whole = std::floor(turns);
    const double fraction = turns - whole;
    loops.reserve(static_cast<std::size_t>(whole) + 1);
    auto add = [&](double middleTurn, double weight) {
        const double share = middleTurn / turns;
        loops.push_back({r0 + (r1 - r0) * share, z0 + (z1 - z0) * share, weight});
    };
    for (double k = 0.0; k < whole; k += 1.0) {
        add(k + 0.5, 1.0);
    }
    if (fraction > 0.0) {
        add(whole + 0.5 * fraction, fraction);
    }
    return loops;
}

}  // namespace

std::vector<CoaxialLoop> PrimaryTurnLoops(double innerDiameterInches, double outerDiameterInches,
                                          double heightInches, double turns) {
    return HelixLoops(innerDiameterInches / 2.0 * kCmPerInchExact,
                      outerDiameterInches / 2.0 * kCmPerInchExact, 0.0,
                      heightInches * kCmPerInchExact, turns);
}

std::vector<CoaxialLoop> SecondaryTurnLoops(double diameterInches, double heightInches,
                                            double turns, double elevationInches) {
    const double radius = diameterInches / 2.0 * kCmPerInchExact;
    const double bottom = elevationInches * kCmPerInchExact;
    return HelixLoops(radius, radius, bottom, bottom + heightInches * kCmPerInchExact, turns);
}

}  // namespace tavro::inductance
