#pragma once
// The resonator's operating characteristics for eight capacitances added at
// the secondary's top terminal.

#include <array>
#include <cstdint>

#include "common/secondary_characteristics.h"
#include "report/record.h"

namespace tavro::resonator {

struct OperatingInputs {
    float Ls;  // microhenries
    float Lp;  // microhenries
    SecondaryCharacteristics secondary;
    float secondaryHeightInches;
    float secondaryDiameterInches;
    float secondaryWireDiameterInches;  // as entered
    float secondaryTurns;
    std::array<double, 8> Ctoroid;  // picofarads added at the top terminal
    int32_t lambdaSwitch;           // 1: explain and show the quarter wavelength
};

// For each added capacitance: the secondary's resonant frequency with its
// self-capacitance, the primary capacitance tuning Lp to it, both surge
// impedances, the RF resistance and Q of the secondary and the free-space
// quarter wavelength. Writes the header, the Lambda explanation (lambdaSwitch
// 1 only), then one block per row, Ctoroid, Fres, Cpri, Zpri, Zsec, Qsec, Rac
// and Lambda (lambdaSwitch 1 only), each to the console and then to the file.
// Zero inductances or capacitances (a run whose sweep made no pass) divide by
// zero, and the affected fields show asterisks.
void ComputeOperatingTable(const OperatingInputs& in, report::Outputs& out);

}  // namespace tavro::resonator
