#include "report/second_opinion_records.h"

namespace tavro::report {
namespace {

constexpr Item kHeading[] = {
    Break(),
    Text(" Second opinion: coaxial loops (Maxwell's formula) and Knight's self-capacitance"),
    Break(),
    Text(" Difference: the report's value against the second opinion, in per cent"),
    Break(),
    Blanks(32),
    Text("    report"),
    Text("  second opinion"),
    Text("  difference"),
};

constexpr Item kLp[] = {
    Text(" Primary inductance Lp (uH)     "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kCouplingHeading[] = {
    Text(" Coupling by coaxial loops (K with the loops' Lp and the report's Ls)"),
    Break(),
    Text("     Position"),
    Text("    M report"),
    Text("     M loops"),
    Text("  difference"),
    Text("    K report"),
    Text("     K loops"),
};

constexpr Item kCouplingRow[] = {
    Field(13, 3), Field(12, 3), Field(12, 3), Field(12, 2), Field(12, 4), Field(12, 4),
};

constexpr Item kCapacitanceHeading[] = {
    Text(" Self-capacitance and unloaded resonance (with the report's Ls)"),
    Break(),
    Blanks(32),
    Text("    C (pF)"),
    Text("  difference"),
    Text("   Fres (kHz)"),
};

constexpr Item kMedhurst[] = {
    Text(" Medhurst (the report's)        "),
    Field(10, 2),
    Blanks(12),
    Field(13, 1),
};

constexpr Item kKnightAir[] = {
    Text(" Knight, air core               "),
    Field(10, 2),
    Field(12, 2),
    Field(13, 1),
};

constexpr Item kKnightFormer[] = {
    Text(" Knight, solid former of E"), Field(6, 2), Field(10, 2), Field(12, 2), Field(13, 1),
};

constexpr Item kNoPass[] = {
    Break(),
    Text(" Second opinion: no elevation was swept, so there is nothing to compare."),
};

}  // namespace

void WriteSecondOpinion(RecordSink& console, const SecondOpinion& o) {
    WriteRecords(console, kHeading);
    WriteRecords(console, kLp,
                 {V32(o.Lp), V64(o.LpLoops), V64(DifferencePerCent(o.Lp, o.LpLoops))});
    WriteRecords(console, kCouplingHeading);
    for (const CouplingCheck& row : o.rows) {
        WriteRecords(console, kCouplingRow,
                     {V32(row.positionInches), V64(row.M), V64(row.MLoops),
                      V64(DifferencePerCent(row.M, row.MLoops)), V32(row.K), V64(row.KLoops)});
    }
    WriteRecords(console, kCapacitanceHeading);
    WriteRecords(console, kMedhurst,
                 {V64(o.medhurst.picofarads), V64(o.medhurst.unloadedKilohertz)});
    WriteRecords(console, kKnightAir,
                 {V64(o.knightAir.picofarads),
                  V64(DifferencePerCent(o.medhurst.picofarads, o.knightAir.picofarads)),
                  V64(o.knightAir.unloadedKilohertz)});
    if (o.formerPermittivity != 1.0) {
        WriteRecords(console, kKnightFormer,
                     {V64(o.formerPermittivity), V64(o.knightFormer.picofarads),
                      V64(DifferencePerCent(o.medhurst.picofarads, o.knightFormer.picofarads)),
                      V64(o.knightFormer.unloadedKilohertz)});
    }
}

void WriteNoSecondOpinion(RecordSink& console) { WriteRecords(console, kNoPass); }

}  // namespace tavro::report
