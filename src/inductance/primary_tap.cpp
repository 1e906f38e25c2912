/*
 * Cuts a primary down to a given number of turns, computes its inductance from coaxial loops, and
 * searches for the turn count that meets a target. The search knows nothing of coils: it calls the
 * function it is given, first at evenly spaced counts and then at midpoints within the first
 * crossing step.
 */
#include "inductance/primary_tap.h"

#include <cmath>
#include <vector>

#include "common/precision.h"
#include "common/units.h"
#include "inductance/coaxial_loops.h"
#include "inductance/turn_loops.h"

namespace tavro::inductance {
namespace {

// A crossing whose two sides stay farther apart than this share of the target
// is a step of the inductance, not a root (a continuous inductance differs by
// about 1e-7 between neighbouring turn counts).
constexpr double kStepShare = 1e-5;

}  // namespace

// Divides by the whole winding's turns, which must not be zero. Tapping 5 of 10 turns on diameters
// 10 to 30 gives a share of 0.5 and an outer diameter of 20; a height of 8 becomes 4.
CoilInputs TappedPrimary(const CoilInputs& answers, float turns) {
    const double share = double{turns} / answers.primaryTurns;
    const double inner = answers.enteredInnerDiameter;
    CoilInputs tapped = answers;
    tapped.primaryTurns = turns;
    tapped.primaryInnerDiameter = answers.enteredInnerDiameter;
    tapped.primaryOuterDiameter =
        Store32(inner + (double{answers.enteredOuterDiameter} - inner) * share);
    tapped.primaryHeight = Store32(double{answers.enteredHeight} * share);
    tapped.enteredInnerDiameter = tapped.primaryInnerDiameter;
    tapped.enteredOuterDiameter = tapped.primaryOuterDiameter;
    tapped.enteredHeight = tapped.primaryHeight;
    return tapped;
}

TapPlace PlaceOfTap(const CoilInputs& tappedPrimary) {
    return TapPlace{tappedPrimary.primaryTurns, tappedPrimary.enteredOuterDiameter,
                    tappedPrimary.enteredHeight};
}

std::vector<CoaxialLoop> PrimaryLoops(const CoilInputs& answers) {
    return PrimaryTurnLoops(answers.enteredInnerDiameter, answers.enteredOuterDiameter,
                            answers.enteredHeight, answers.primaryTurns);
}

double LoopsPrimaryInductance(const CoilInputs& answers, std::span<const CoaxialLoop> loops) {
    return LoopsSelfInductance(loops, double{answers.primaryWireDiameter} / 2.0 * kCmPerInchExact);
}

double LoopsPrimaryInductance(const CoilInputs& answers) {
    return LoopsPrimaryInductance(answers, PrimaryLoops(answers));
}

TapSearch FindTap(const std::function<double(float turns)>& inductance, double targetLp,
                  float shortestTurns, float wholeTurns, int32_t samples) {
    TapSearch search;
    // Strict, so a value equal to the target counts with those above it.
    auto below = [&](double Lp) { return Lp < targetLp; };
    // Halves [low, high], whose ends lie on either side of the target, until
    // no 32-bit count lies between them.
    auto halve = [&](float low, double LpLow, float high, double LpHigh) {
        const bool lowBelow = below(LpLow);
        for (;;) {
            const float middle = Store32((double{low} + high) / 2.0);
            // The midpoint rounds onto an end once the two are neighbouring floats; without this
            // exit the loop would never finish.
            if (middle == low || middle == high) break;
            const double Lp = inductance(middle);
            // Replacing the end on the same side as the midpoint keeps the target bracketed,
            // whether the inductance rises or falls here.
            if (below(Lp) == lowBelow) {
                low = middle;
                LpLow = Lp;
            } else {
                high = middle;
                LpHigh = Lp;
            }
        }
        const double missLow = std::fabs(LpLow - targetLp);
        const double missHigh = std::fabs(LpHigh - targetLp);
        search.turns = missLow <= missHigh ? low : high;
        // For a target of 100 the nearer end may miss by up to 0.001 before this counts as a step.
        search.atStep = std::fmin(missLow, missHigh) > kStepShare * targetLp;
    };

    float before = shortestTurns;
    double LpBefore = inductance(before);
    // A first sample exactly on target is itself the tap, and no halving follows.
    if (LpBefore == targetLp) {
        search.turns = before;
        ++search.crossings;
    }
    for (int32_t i = 1; i <= samples; ++i) {
        // The last sample is the whole count itself, free of rounding. From 1 to 11 turns in 10
        // samples, the third falls at 4.
        const float turns = i == samples
                                ? wholeTurns
                                : Store32(double{shortestTurns} +
                                          (double{wholeTurns} - shortestTurns) * i / samples);
        const double Lp = inductance(turns);
        if (Lp < LpBefore) search.monotonic = false;
        if (below(Lp) != below(LpBefore)) {
            ++search.crossings;
            // Later crossings are still counted but leave the tap already found alone.
            if (!search.turns) halve(before, LpBefore, turns, Lp);
        }
        before = turns;
        LpBefore = Lp;
    }
    return search;
}

}  // namespace tavro::inductance
