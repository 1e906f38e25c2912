#pragma once
// The primary tapped part way along its winding, and the search for the tap
// at which it has a given inductance.
//
// The active primary runs from the inner end (spiral, cone) or the bottom end
// (solenoid) to the tap after t of its N turns. Since the winding's radius and
// height grow evenly with the turns, that part is itself a primary of the same
// shape: from the inner diameter Din to Din + (Dout - Din) t / N, t turns, the
// cone's outer turn height and the solenoid's height scaled by t / N. The turns
// past the tap and the leads are left out.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/coil_inputs.h"
#include "common/tuning_results.h"
#include "inductance/coaxial_loops.h"

namespace tavro::inductance {

// `answers` with the primary tapped after `turns` turns: the tapped dimensions
// (from the entered copies) stand both as answers and as their entered copies,
// as if that shorter primary had been entered in the dialogue. Each tapped
// length is worked out in double with the share t / N and stored; a whole
// winding (t = N) keeps its lengths exactly.
CoilInputs TappedPrimary(const CoilInputs& answers, float turns);

// The place of the tap on a tapped primary: its turns, the winding's diameter
// and height there.
TapPlace PlaceOfTap(const CoilInputs& tappedPrimary);

// The primary as the second opinion models it: coaxial loops, one per turn,
// from the entered copies and the turns.
std::vector<CoaxialLoop> PrimaryLoops(const CoilInputs& answers);

// The primary's self-inductance in microhenries by those loops (`loops`, from
// PrimaryLoops(answers)) and the wire's radius.
double LoopsPrimaryInductance(const CoilInputs& answers, std::span<const CoaxialLoop> loops);
double LoopsPrimaryInductance(const CoilInputs& answers);

// The loops' Lp of the primary tapped anywhere along it, each tap in one
// row of pair terms. Only the tap's end moves from one tap to the next: the
// loops of the whole turns before it are the whole winding's own (one loop
// half-way through each turn, as PrimaryLoops places them), so their Lp is
// kept for every count of whole turns as a running sum, built once as the
// winding's pairs (turns^2 / 2 of them); a tap adds its partial last loop
// (at the middle of its part, weighted by the fraction) against the loops
// before it. A whole tap is the shorter primary's loops to rounding (the
// same loops, summed in another order), and the whole winding's own.
class TapLoopsInductance {
public:
    explicit TapLoopsInductance(const CoilInputs& answers);

    // microhenries, for a tap after `turns` (0 < turns <= the primary's)
    double operator()(float turns) const;

    // The pair terms the running sums take: their work, done by the first call.
    int64_t PairCount() const;

private:
    CoaxialLoop LoopAt(double middleTurn, double weight) const;
    void Build() const;

    double r0_, r1_, z1_, wholeTurns_, wireRadiusCm_;
    mutable std::vector<CoaxialLoop> loops_;  // the whole turns' loops
    mutable std::vector<double> prefix_;      // prefix_[m]: Lp of the first m loops
};

// Where `inductance` (microhenries, of a tap after so many turns) meets
// `targetLp` on shortest..whole turns. The range is sampled at `samples` even
// steps; the first step over which the inductance crosses the target is then
// halved down to neighbouring 32-bit turn counts, and the count whose
// inductance lies nearer the target is the tap. The samples also tell whether
// the inductance rises throughout and how many steps cross the target: a
// formula whose branches meet with a step can cross more than once, and then
// the fewest turns are taken (of the crossings the samples see: two closer
// together than one step can both go unseen).
TapSearch FindTap(const std::function<double(float turns)>& inductance, double targetLp,
                  float shortestTurns, float wholeTurns, int32_t samples);

}  // namespace tavro::inductance
