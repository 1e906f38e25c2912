#pragma once
// The reference table of toroid capacitances, for choosing a top terminal.

#include <cstdint>

#include "common/run_results.h"

namespace tavro::resonator {

// Whether the defaults file's table switch asks for the table: its low 16 bits,
// read as a 16-bit signed integer, must equal 1 (so 1 and 65537 do, 2 and -1
// do not).
bool ToroidTableEnabled(int32_t toroidTableSwitch);

// One row per outside diameter 4, 6, ..., 100 inches with the capacitance in
// picofarads for each torus circle diameter 1 to 12 inches. A torus thinner
// than a quarter of its outside diameter takes the ring formula
// 1.8 D / ln(8 D / d), with D the diameter of its centre circle, in
// centimetres; a fatter one (including an exact quarter) the fit
// 0.37 OD + 0.23 d.
ToroidTable ComputeToroidTable();

}  // namespace tavro::resonator
