#pragma once
// The run settings that the dialogue does not ask for, with their built-in
// values, and the small defaults file that may override them.

#include <array>
#include <cstdint>
#include <string>

#include "report/record.h"

namespace tavro::driver {

struct RunDefaults {
    float elevationStep = 0.5f;       // inches between successive elevations
    float maxTopCapacitance = 35.0f;  // picofarads, the largest added top capacitance
    int32_t toroidTableSwitch = 0;    // table written when its low 16 bits equal 1
    int32_t lambdaSwitch = 0;         // quarter-wavelength line and row when it equals 1
};

inline constexpr const char* kDefaultsFileName = "tavro.ini";

// Reads the four lines of the defaults file (step, top capacitance, toroid
// table switch, Lambda switch) into `defaults`, each value stored as soon as
// it is read. On any failure the remaining lines are skipped, the three-record
// message goes to the console and the values not yet read keep what they had.
// A step of exactly 0 cannot drive the sweep and counts as an unreadable line.
void LoadRunDefaults(RunDefaults& defaults, report::RecordSink& console,
                     const std::string& path = kDefaultsFileName);

// The eight added top capacitances, picofarads: (i - 1) x max / 7.
std::array<double, 8> FillCtoroid(float maxTopCapacitance);

}  // namespace tavro::driver
