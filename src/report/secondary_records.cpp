/*
 * Writes three one-value blocks about the secondary to both outputs, each a constant item list
 * with a single Field filled by the caller's figure. Nothing is computed here.
 * WriteSelfCapacitance has to come last, directly before the coupling rows, because its text ends
 * with their column header.
 */
#include "report/secondary_records.h"

namespace tavro::report {
namespace {

// By its label the figure is the root of Ls/Lp: 40000 and 100 microhenries give the root of 400,
// shown as 20.00.
constexpr Item kFigureOfMerit[] = {
    Text(" Figure of Merit (square"),
    Text(" root of Ls/Lp) ="),
    Field(10, 2),
};

constexpr Item kDcResistance[] = {
    Text(" DC secondary resistance in ohms:"),
    Field(10, 2),
};

// The capacitance is the only value; the rest is fixed text. In its formula for K, M = 200 with Lp
// = 100 and Ls = 40000 gives 200 / 2000 = 0.1.
constexpr Item kSelfCapacitance[] = {
    Text(" Secondary coil distributed capacitance in"),
    Text(" picofarads:"),
    Field(10, 2),
    Break(),
    Text(" (Medhurst formula, assumes one end of secondary is grounded)"),
    Break(),
    Break(),
    Text(" Mutual Inductance Results"),
    Break(),
    Text(" Position is the secondary coil bottom wire"),
    Text(" position in inches"),
    Break(),
    Text(" above the bottom wire of the primary coil."),
    Break(),
    Text(" A negative value means the bottom wire of the"),
    Break(),
    Text(" secondary is below the bottom wire of the primary."),
    Break(),
    Text(" A positive value means that the bottom wire of the"),
    Break(),
    Text(" secondary is above the bottom wire of the primary coil."),
    Break(),
    Text(" M = Mutual Inductance in microhenries"),
    Break(),
    Text(" K = Coefficient of Coupling: K =  M /"),
    Text(" square root ( Lp x Ls )"),
    Break(),
    Break(),
    Blanks(8),
    Text("   Position           M                K"),
};

}  // namespace

void WriteFigureOfMerit(Outputs& out, float figureOfMerit) {
    WriteBoth(out, kFigureOfMerit, {V32(figureOfMerit)});
}

void WriteDcResistance(Outputs& out, float ohms) { WriteBoth(out, kDcResistance, {V32(ohms)}); }

void WriteSelfCapacitance(Outputs& out, float pf) { WriteBoth(out, kSelfCapacitance, {V32(pf)}); }

}  // namespace tavro::report
