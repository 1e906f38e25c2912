#include "resonator/unloaded_resonance.h"

#include <cmath>
#include <numbers>

namespace tavro::resonator {

double UnloadedResonantFrequency(double inductanceMicrohenries, double capacitancePicofarads) {
    // 1 uH x 1 pF = 1e-18 s^2: 1 / (2 pi sqrt(LC)) Hz = 1e6 / (2 pi sqrt(LC)) kHz.
    return 1e6 /
           (2.0 * std::numbers::pi * std::sqrt(inductanceMicrohenries * capacitancePicofarads));
}

}  // namespace tavro::resonator
