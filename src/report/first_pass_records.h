#pragma once
// The report's records of the first pass and of every row of the sweep, each
// block to the console and then to the results file: the geometry echo, Lp
// and Ls (each after its range messages, console only), the figure of merit,
// the wire lengths, the DC resistance, the self-capacitance with the
// explanation of the M/K table, and the row of position, M and K of every
// pass.

#include <span>
#include <string>

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "report/record.h"

namespace tavro::report {

// Every block of the first pass in the report's order.
void WriteFirstPass(Outputs& out, const FirstPassResults& figures,
                    std::span<const RunMessage> messages);

// One row of the mutual inductance table: position in inches, M in
// microhenries (64-bit), K.
void WriteCouplingRow(Outputs& out, const CouplingRow& row);

// The console record of a range message: " Illegal value for x:" and the
// argument.
std::string IllegalValueRecord(float x);

// The blocks of the first pass one by one.
// Both coils' dimensions in inches and their turns as entered: 12 records,
// or 11 for a flat spiral, which has no last-turn elevation.
void WriteGeometryEcho(Outputs& out, const CoilInputs& inputs);
// " Calculational Results" and the Lp record.
void WriteLpRecords(Outputs& out, float Lp);
// The Ls record.
void WriteLsRecord(Outputs& out, float Ls);
// The figure-of-merit record.
void WriteFigureOfMerit(Outputs& out, float figureOfMerit);
// Both wire lengths in feet.
void WriteWireLengths(Outputs& out, float primaryFeet, float secondaryFeet);
// The DC-resistance record.
void WriteDcResistance(Outputs& out, float ohms);
// The self-capacitance record and its Medhurst note, then the explanation of
// the mutual-inductance table down to its column header.
void WriteSelfCapacitance(Outputs& out, float pf);

}  // namespace tavro::report
