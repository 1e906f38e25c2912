#include "resonator/unloaded_resonance.h"

#include <cmath>

#include "common/units.h"

namespace tavro::resonator {

double UnloadedResonantFrequency(double inductanceMicrohenries, double capacitancePicofarads) {
    // 1 uH x 1 pF = 1e-18 s^2: 1 / (2 pi sqrt(LC)) Hz = 1e6 / (2 pi sqrt(LC)) kHz.
    return 1e6 / (2.0 * kPi * std::sqrt(inductanceMicrohenries * capacitancePicofarads));
}

}  // namespace tavro::resonator
