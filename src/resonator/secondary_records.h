#pragma once
// The report's records of the secondary's characteristics, each to the
// console and then to the results file.

#include "report/record.h"

namespace tavro::resonator {

// The figure-of-merit record.
void WriteFigureOfMerit(report::Outputs& out, float figureOfMerit);

// The DC-resistance record.
void WriteDcResistance(report::Outputs& out, float ohms);

// The self-capacitance record and its Medhurst note, then the explanation of
// the mutual-inductance table down to its column header.
void WriteSelfCapacitance(report::Outputs& out, float pf);

}  // namespace tavro::resonator
