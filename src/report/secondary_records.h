#pragma once
// The report's records of the secondary's characteristics, each to the
// console and then to the results file.

#include "report/record.h"

namespace tavro::report {

// The figure-of-merit record.
void WriteFigureOfMerit(Outputs& out, float figureOfMerit);

// The DC-resistance record.
void WriteDcResistance(Outputs& out, float ohms);

// The self-capacitance record and its Medhurst note, then the explanation of
// the mutual-inductance table down to its column header.
void WriteSelfCapacitance(Outputs& out, float pf);

}  // namespace tavro::report
