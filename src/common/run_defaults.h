#pragma once
// The run settings that the dialogue does not ask for, with their built-in
// values; the defaults file may override them.

#include <cstdint>

namespace tavro {

struct RunDefaults {
    float elevationStep = 0.5f;       // inches between successive elevations
    float maxTopCapacitance = 35.0f;  // picofarads, the largest added top capacitance
    int32_t toroidTableSwitch = 0;    // table written when its low 16 bits equal 1
    int32_t lambdaSwitch = 0;         // quarter-wavelength line and row when it equals 1
};

}  // namespace tavro
