#pragma once
// The resonator's operating characteristics for eight capacitances added at
// the secondary's top terminal.

#include <array>
#include <cstdint>

#include "common/run_results.h"
#include "common/secondary_characteristics.h"

namespace tavro::resonator {

struct OperatingInputs {
    float Ls;  // microhenries
    float Lp;  // microhenries
    SecondaryCharacteristics secondary;
    float secondaryHeightInches;
    float secondaryDiameterInches;
    float secondaryWireDiameterInches;  // as entered
    float secondaryTurns;
    std::array<double, kOperatingColumns> Ctoroid;  // picofarads added at the top terminal
    int32_t lambdaSwitch;                           // 1: explain and show the quarter wavelength
};

// One column: the secondary's resonance with `CtoroidPf` picofarads added at
// its top terminal, by the table's own formulas and rounding (`in.Ctoroid` and
// `in.lambdaSwitch` are not read).
OperatingColumn ComputeOperatingColumn(const OperatingInputs& in, double CtoroidPf);

// Nanofarads that tune `Lp` microhenries to `Fres` kilohertz, as the table's
// Cpri row works them out (in microfarads, stored, then in nanofarads).
float PrimaryCapacitance(float Lp, float Fres);

// Microhenries that tune `capacitanceNf` nanofarads to `Fres` kilohertz, with
// the table's angular frequency (Fres x 6283.185, stored).
double ResonantInductance(double capacitanceNf, float Fres);

// For each added capacitance: the secondary's resonant frequency with its
// self-capacitance, the primary capacitance tuning Lp to it, both surge
// impedances, the RF resistance and Q of the secondary and the free-space
// quarter wavelength. Zero inductances or capacitances (a run whose sweep made
// no pass) divide by zero and leave infinities or NaNs.
OperatingTable ComputeOperatingTable(const OperatingInputs& in);

// The eight added top capacitances, picofarads: (i - 1) x max / 7, the first 0.
std::array<double, kOperatingColumns> FillCtoroid(float maxTopCapacitance);

}  // namespace tavro::resonator
