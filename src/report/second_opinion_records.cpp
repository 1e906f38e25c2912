/*
 * Prints the console block that sets the report's figures beside independently computed ones. The
 * constant item lists fix the wording and the columns; WriteSecondOpinion pairs them with values
 * from a SecondOpinion, section by section: Lp, coupling by loops, self-capacitance, the exact
 * helix, then notes on accuracy. The helix part is optional at several points, and a closing chain
 * of conditions states why some or all of it is absent. Nothing is computed here beyond the
 * differences in per cent.
 */
#include "report/second_opinion_records.h"

#include <cstddef>

#include "report/block_text.h"

namespace tavro::report {
namespace {

// The columns line up by width: a label of 32 characters, then 10 for the report, 16 for the
// second opinion and 12 for the difference. Row labels are padded to 32 and their fields use the
// same widths, so a change here has to be made in the rows too.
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

// The widths repeat those of the heading's texts, 13 and then five times 12.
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

// The blank 12 characters stand in the difference column: Medhurst's value is the report's own,
// the one the Knight rows are compared with.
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

// The label is 26 characters and the permittivity takes 6, which again makes 32 before the first
// column.
constexpr Item kKnightFormer[] = {
    Text(" Knight, solid former of E"), Field(6, 2), Field(10, 2), Field(12, 2), Field(13, 1),
};

// The exact helix and Rosa's correction, after the block above.
constexpr Item kHelixHeading[] = {
    Text(" Exact helix: Neumann's integral along both windings as wound, the wire's own size"),
    Break(),
    Text(" in the primary's Lp; Rosa's round-wire correction of the current sheet"),
    Break(),
    Blanks(32),
    Text("    report  second opinion  difference"),
};

constexpr Item kLpHelix[] = {
    Text(" Primary inductance Lp, helix   "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kLpLoopsAgainstHelix[] = {
    Text(" Lp, loops against the helix    "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kLpSurface[] = {
    Text(" Lp, helix, current at RF       "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kLpRosa[] = {
    Text(" Lp, Rosa's correction          "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kLsRosa[] = {
    Text(" Ls, wound (Rosa's correction)  "),
    Field(10, 2),
    Field(16, 2),
    Field(12, 2),
};

constexpr Item kHelixCouplingHeading[] = {
    Text(" Coupling by the exact helix (K with the helix's Lp and the report's Ls)"),
    Break(),
    Text("     Position    M report     M helix  difference     M loops  difference     K helix"),
};

constexpr Item kHelixCouplingRow[] = {
    Field(13, 3), Field(12, 3), Field(12, 3), Field(12, 2),
    Field(12, 3), Field(12, 2), Field(12, 4),
};

constexpr Item kHelixRowsCut[] = {
    Text(" The helix's M of the later rows is left out: its work passes the 0.5 s budget."),
};

constexpr Item kHelixCut[] = {
    Text(" The exact helix is left out: its work for these turns passes the 0.5 s budget."),
};

// The one field takes the difference between the report's Ls and Rosa's, so the caller passes
// exactly one value.
constexpr Item kAccuracy[] = {
    Text(" How good each figure is"),
    Break(),
    Text(" Loops: one loop per turn, exact for circles; the helix's pitch and a last, partial"),
    Break(),
    Text(" turn (a loop of that fraction) put them off, most for few turns of a coarse pitch."),
    Break(),
    Text(" Lp: a DC figure, the current spread evenly over the wire; at RF it keeps to the"),
    Break(),
    Text(" wire's surface and Lp is lower (the RF line: the inside of the wire left out)."),
    Break(),
    Text(" Ls: the report's formula is the current sheet to a few parts per million; the"),
    Break(),
    Text(" wound secondary (Rosa's correction for its wire and spacing) differs by"),
    Field(7, 2),
    Text(" %."),
    Break(),
    Text(" Self-capacitance: Knight's air-core value and a solid former's bound the true one,"),
    Break(),
    Text(" since the former is unknown; Medhurst's table lies between them or above."),
};

constexpr Item kNoPass[] = {
    Break(),
    Text(" Second opinion: no elevation was swept, so there is nothing to compare."),
};

}  // namespace

std::string HelixProblemText(const SecondOpinion& o) {
    if (o.helixProblem == HelixProblem::kWireTooThin) {
        return "the primary's wire is too thin beside its winding for the quadrature to resolve";
    }
    // Any other problem is taken to be windings too close. helixRows then serves as the index of
    // the first row without a helix value and must be below rows.size(): with 3 rows done,
    // rows[3], the fourth, gives the elevation named.
    const float at = o.rows[static_cast<std::size_t>(o.helixRows)].positionInches;
    return "the windings come too close at " + Trimmed(F32(at, 12, 3)) +
           " in for the quadrature to resolve";
}

void WriteSecondOpinion(RecordSink& console, const SecondOpinion& o) {
    WriteRecords(console, kHeading);
    // Values follow the order of the list's fields. DifferencePerCent takes the report's value
    // first and the second opinion after it, throughout this function.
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
    // A permittivity of exactly 1 is that of air, and the line would only repeat the air-core one.
    if (o.formerPermittivity != 1.0) {
        WriteRecords(console, kKnightFormer,
                     {V64(o.formerPermittivity), V64(o.knightFormer.picofarads),
                      V64(DifferencePerCent(o.medhurst.picofarads, o.knightFormer.picofarads)),
                      V64(o.knightFormer.unloadedKilohertz)});
    }
    WriteRecords(console, kHelixHeading);
    if (o.LpHelix) {
        const HelixLp& h = *o.LpHelix;
        WriteRecords(console, kLpHelix, {V32(o.Lp), V64(h.dc), V64(DifferencePerCent(o.Lp, h.dc))});
        // Here the loops' Lp stands in the report's column, so this line checks one second opinion
        // against the other.
        WriteRecords(console, kLpLoopsAgainstHelix,
                     {V64(o.LpLoops), V64(h.dc), V64(DifferencePerCent(o.LpLoops, h.dc))});
        WriteRecords(console, kLpSurface,
                     {V32(o.Lp), V64(h.surface), V64(DifferencePerCent(o.Lp, h.surface))});
    }
    // Rosa's Lp does not depend on the helix, so it is tested apart and can appear when the helix
    // is left out.
    if (o.LpRosa) {
        WriteRecords(console, kLpRosa,
                     {V32(o.Lp), V64(*o.LpRosa), V64(DifferencePerCent(o.Lp, *o.LpRosa))});
    }
    WriteRecords(console, kLsRosa,
                 {V32(o.Ls), V64(o.LsRosa), V64(DifferencePerCent(o.Ls, o.LsRosa))});
    if (o.helixRows > 0) {
        WriteRecords(console, kHelixCouplingHeading);
        for (const CouplingCheck& row : o.rows) {
            // The table ends at the first row without a helix M, so rows with one must come first,
            // without gaps. KHelix is read unchecked and must be set wherever MHelix is.
            if (!row.MHelix) break;
            WriteRecords(console, kHelixCouplingRow,
                         {V32(row.positionInches), V64(row.M), V64(*row.MHelix),
                          V64(DifferencePerCent(row.M, *row.MHelix)), V64(row.MLoops),
                          V64(DifferencePerCent(row.MLoops, *row.MHelix)), V64(*row.KHelix)});
        }
    }
    // The order of these tests matters. A wire too thin is named first, because a missing LpHelix
    // would otherwise be put down to the time budget. The later branches can then rely on LpHelix
    // being there, and concern only the coupling rows.
    if (o.helixProblem == HelixProblem::kWireTooThin) {
        console.PutRecord(" The exact helix cannot be worked out: " + HelixProblemText(o) + ".");
    } else if (!o.LpHelix) {
        WriteRecords(console, kHelixCut);
    } else if (o.helixProblem == HelixProblem::kWindingsTooClose) {
        console.PutRecord(" The helix's M of the later rows is left out: " + HelixProblemText(o) +
                          ".");
    } else if (static_cast<std::size_t>(o.helixRows) < o.rows.size()) {
        // With no problem recorded, fewer helix rows than swept rows means that the budget ran
        // out: 12 of 20 brings the notice, 20 of 20 does not.
        WriteRecords(console, kHelixRowsCut);
    }
    WriteRecords(console, kAccuracy, {V64(DifferencePerCent(o.Ls, o.LsRosa))});
}

void WriteNoSecondOpinion(RecordSink& console) { WriteRecords(console, kNoPass); }

}  // namespace tavro::report
