#pragma once
// Rosa's correction of a current sheet for round wire: a single-layer coil of
// N turns of round wire of diameter d at pitch p on radius a has
//   L = Lsheet - mu0 a N (A + B),
// with Lsheet the current sheet of the coil's length N p (Nagaoka's exact
// value here), A the difference between a turn of round wire and a band of
// the sheet one pitch wide (their geometric mean distances, d/2 e^(-1/4)
// against p e^(-3/2)), and B the difference between the mutual inductances
// of such bands and of filaments, pair by pair:
//   A = 5/4 - ln(2 p / d),
//   B = (2 / N) sum(k = 1 .. N-1) (N - k) e_k,
//   e_k = ln k - ln(g_k / p),
//   ln(g_k / p) = ((k+1)^2 ln(k+1) + (k-1)^2 ln(k-1) - 2 k^2 ln k) / 2 - 3/2,
// g_k the geometric mean distance of two bands k pitches apart; far apart
// e_k = 1/(12 k^2) + 1/(60 k^4) + 1/(168 k^6) + ..., the n-th term
// 1 / (n (2n + 1) (2n + 2) k^(2n)). B rises from 0 for one turn through
// 0.1137 (2 turns), 0.2180 (5), 0.2664 (10) toward 0.3379. The wire's
// inside carries a uniform current (a DC or low-frequency figure); the
// helix's pitch is left out, as in the sheet. A fractional N counts N - k
// pairs k pitches apart, which for whole turns is exact.
//
// Lengths in inches, inductances in microhenries, mu0 = 4 pi x 10^-7 H/m.

namespace tavro::inductance {

// A for a pitch and a wire diameter (both positive; the wire no thicker than
// the pitch for a winding that can exist).
double RosaWireCorrection(double pitchInches, double wireDiameterInches);

// B for a number of turns (0 up to one turn).
double RosaSpacingCorrection(double turns);

// The solenoid of a diameter (to the wire's centre), a winding length and a
// number of turns of round wire: the current sheet less mu0 a N (A + B), the
// pitch being the length over the turns.
double RosaSolenoidInductance(double diameterInches, double lengthInches, double turns,
                              double wireDiameterInches);

}  // namespace tavro::inductance
