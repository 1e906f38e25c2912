#pragma once
// Two series resonant circuits coupled by a mutual inductance: the primary
// (tank capacitor, Lp, its resistance) and the secondary (Ls, its total
// capacitance, its RF resistance). The closed forms of the lossless pair:
// its two mode frequencies, the beat and first notch, the coupling a builder
// measures from the modes, and the couplings that transfer all the energy.

#include <cstdint>
#include <vector>

namespace tavro::resonator {

struct CoupledPair {
    double LpMicrohenries = 0;
    double CpNanofarads = 0;
    double RpOhms = 0;
    double LsMicrohenries = 0;
    double CsPicofarads = 0;
    double RsOhms = 0;
    double MMicrohenries = 0;
};

// The coupling coefficient M / sqrt(Lp Ls).
double CouplingOf(const CoupledPair& pair);

struct ModeFrequencies {
    double lowerKilohertz = 0;  // F1
    double upperKilohertz = 0;  // F2
};

// The lossless pair's natural frequencies, detuned or not: the roots of
// (1 - k^2) w^4 - (wp^2 + ws^2) w^2 + wp^2 ws^2 = 0, with wp, ws the
// circuits' own resonances and k the coupling. The lower root is taken
// from the product of the two, wp^2 ws^2 / (1 - k^2), so it keeps its
// digits when the two lie far apart. Tuned (wp = ws = w0) they are
// f0 / sqrt(1 + k) and f0 / sqrt(1 - k). NaN when |k| >= 1 or a circuit
// has no resonance.
ModeFrequencies ModesOf(const CoupledPair& pair);

// Half the beat period, 1 / (2 (F2 - F1)), in microseconds: the first
// minimum of the primary's energy envelope (exactly zero for a tuned pair
// at a complete-transfer coupling). Infinite when F1 = F2.
double NotchMicroseconds(const ModeFrequencies& modes);

// The notch time in half-cycles of the primary's ringing, whose carrier is
// the mean of the two modes: t (F1 + F2).
double NotchHalfCycles(const ModeFrequencies& modes);

// The coupling a tuned pair with these modes has: (x^2 - 1) / (x^2 + 1),
// x = F2 / F1.
double MeasuredCoupling(double lowerKilohertz, double upperKilohertz);

struct TransferRatio {
    int32_t a = 0;
    int32_t b = 0;
    double k = 0;  // (b^2 - a^2) / (b^2 + a^2)
};

// The couplings from `lowestK` to `highestK` at which a tuned pair hands
// all its energy to the secondary: F2 / F1 = b / a, so that after a
// half-cycles of F1 and b of F2 the primary's voltage and current are both
// zero. a < b <= `largestB`, b - a odd, no common factor (a multiple pair
// gives the same k later). Strongest coupling first.
std::vector<TransferRatio> CompleteTransferRatios(double lowestK, double highestK,
                                                  int32_t largestB);

}  // namespace tavro::resonator
