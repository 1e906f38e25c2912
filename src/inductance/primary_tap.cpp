/*
 * Works out the inductance of a primary cut short at a tap and searches for the tap that gives a
 * wanted value. One route rewrites the inputs as a shorter primary, which can then go to the shape
 * formulas or the loop model. The other keeps running sums over the whole winding's loops, so that
 * a further tap costs a single row of mutual terms. The search takes any callable from turns to
 * microhenries and knows nothing of the model behind it.
 */
#include "inductance/primary_tap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

CoilInputs TappedPrimary(const CoilInputs& answers, float turns) {
    // With Din 10, Dout 30 and height 8, a tap at 5 of 10 turns has share 0.5, which gives an
    // outer diameter of 20 and a height of 4. The primary's turns must not be 0.
    const double share = double{turns} / answers.primaryTurns;
    const double inner = answers.enteredInnerDiameter;
    CoilInputs tapped = answers;
    tapped.primaryTurns = turns;
    // Taken from the entered copy because the sweep converts the working dimensions in place. Both
    // sets are written, since the solenoid formula reads the working one and the other formulas
    // the entered one.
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

TapLoopsInductance::TapLoopsInductance(const CoilInputs& answers)
    : r0_(answers.enteredInnerDiameter / 2.0 * kCmPerInchExact),
      r1_(answers.enteredOuterDiameter / 2.0 * kCmPerInchExact),
      z1_(answers.enteredHeight * kCmPerInchExact),
      wholeTurns_(answers.primaryTurns),
      wireRadiusCm_(double{answers.primaryWireDiameter} / 2.0 * kCmPerInchExact) {}

CoaxialLoop TapLoopsInductance::LoopAt(double middleTurn, double weight) const {
    // The share is taken of the whole winding, not of the tap, so a loop's place does not depend
    // on where the tap lies. Of 10 turns, the first loop sits at 0.5 / 10 = 0.05 of the way.
    const double share = middleTurn / wholeTurns_;
    return {r0_ + (r1_ - r0_) * share, z1_ * share, weight};
}

int64_t TapLoopsInductance::PairCount() const {
    if (!(wholeTurns_ > 0.0)) return 0;
    const auto loops = static_cast<int64_t>(std::floor(wholeTurns_));
    // Each pair counts once and self terms are left out: 12.6 turns have 12 whole loops and 66
    // pairs.
    return loops * (loops - 1) / 2;
}

void TapLoopsInductance::Build() const {
    // A filled `prefix_` marks the sums as built; the leading 0 makes that hold even for a winding
    // of less than one turn. The vectors are filled without a lock, so make one call before
    // sharing the object between threads.
    if (!prefix_.empty()) return;
    const auto whole = wholeTurns_ > 0.0 ? static_cast<std::size_t>(std::floor(wholeTurns_)) : 0;
    loops_.reserve(whole);
    prefix_.reserve(whole + 1);
    prefix_.push_back(0.0);
    for (std::size_t m = 0; m < whole; ++m) {
        const CoaxialLoop loop = LoopAt(static_cast<double>(m) + 0.5, 1.0);
        double row = 0.0;
        // `loops_` holds just the earlier loops here, as the new one is appended after the row, so
        // each pair is met once and doubled below.
        for (const CoaxialLoop& before : loops_) {
            row += LoopMutualInductance(before.radiusCm, loop.radiusCm,
                                        loop.heightCm - before.heightCm);
        }
        loops_.push_back(loop);
        prefix_.push_back(prefix_.back() + LoopSelfInductance(loop.radiusCm, wireRadiusCm_) +
                          2.0 * row);
    }
}

double TapLoopsInductance::operator()(float turns) const {
    Build();
    const double t = turns;
    // For turns within the winding the minimum changes nothing; beyond it, it keeps the index
    // inside `prefix_`.
    const auto m = std::min(static_cast<std::size_t>(std::floor(t)), loops_.size());
    const double fraction = t - static_cast<double>(m);
    double Lp = prefix_[m];
    if (fraction > 0.0) {
        // A tap at 3.4 turns takes three whole loops and a last one of weight 0.4 centred at turn
        // 3.2.
        const CoaxialLoop last = LoopAt(static_cast<double>(m) + 0.5 * fraction, fraction);
        double row = 0.0;
        for (std::size_t k = 0; k < m; ++k) {
            row += LoopMutualInductance(loops_[k].radiusCm, last.radiusCm,
                                        last.heightCm - loops_[k].heightCm);
        }
        // The weight enters the self term twice and each mutual term once, as the whole loops
        // weigh 1: for 0.4, that is 0.16 of the self term and 0.8 of the row.
        Lp += fraction * fraction * LoopSelfInductance(last.radiusCm, wireRadiusCm_) +
              2.0 * fraction * row;
    }
    return Lp;
}

TapSearch FindTap(const std::function<double(float turns)>& inductance, double targetLp,
                  float shortestTurns, float wholeTurns, int32_t samples) {
    TapSearch search;
    // A value equal to the target counts as not below it.
    auto below = [&](double Lp) { return Lp < targetLp; };
    // Halves [low, high], whose ends lie on either side of the target, until
    // no 32-bit count lies between them.
    auto halve = [&](float low, double LpLow, float high, double LpHigh) {
        const bool lowBelow = below(LpLow);
        for (;;) {
            const float middle = Store32((double{low} + high) / 2.0);
            // The midpoint rounds onto an end once the two are neighbouring floats; without this
            // test the loop would never finish.
            if (middle == low || middle == high) break;
            const double Lp = inductance(middle);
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
        // A tie goes to the lower count, the shorter tap.
        search.turns = missLow <= missHigh ? low : high;
        search.atStep = std::fmin(missLow, missHigh) > kStepShare * targetLp;
    };

    float before = shortestTurns;
    double LpBefore = inductance(before);
    // A first value right on the target counts as not below, so a rise from it shows no change of
    // side and would be missed without this test.
    if (LpBefore == targetLp) {
        search.turns = before;
        ++search.crossings;
    }
    for (int32_t i = 1; i <= samples; ++i) {
        // The last sample is the whole count itself, free of rounding. From 1 to 11 turns in 5
        // samples, the steps end at 3, 5, 7, 9 and 11.
        const float turns = i == samples
                                ? wholeTurns
                                : Store32(double{shortestTurns} +
                                          (double{wholeTurns} - shortestTurns) * i / samples);
        const double Lp = inductance(turns);
        if (Lp < LpBefore) search.monotonic = false;
        if (below(Lp) != below(LpBefore)) {
            ++search.crossings;
            // Later crossings are counted but not refined, so the first tap found stands.
            if (!search.turns) halve(before, LpBefore, turns, Lp);
        }
        before = turns;
        LpBefore = Lp;
    }
    return search;
}

}  // namespace tavro::inductance
