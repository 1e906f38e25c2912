/*
 * Prints the console block for the resonator in place, setting figures computed from its
 * surroundings beside the report's. WriteInSitu drives it: the placement lines come first, then
 * either the reason the field could not be modelled or a two-column table, then the streamer and
 * measured sub-tables, the notes on method and convergence, and last the coupling rows. The
 * printers all read one InSituResults and do little arithmetic of their own. Its optional members
 * decide which lines appear, and WriteInSitu tests those that the sub-table printers dereference.
 */
#include "report/in_situ_records.h"

#include <string>

#include "report/block_text.h"
#include "resonator/in_situ_capacitance.h"

namespace tavro::report {
namespace {

// Formatted with three decimals and then trimmed, so that the figure can stand inside a sentence
// instead of a column.
std::string Inches(float x) { return Trimmed(F32(x, 12, 3)) + " in"; }

// Where the elevation of the primary's rings came from, when the run chose it.
std::string WhyThere(PrimaryPlacement placement) {
    // There is no default, so a compiler that checks switches can point out an enumerator added
    // later. The last two cases give an empty text, which lets the callers append the result
    // without a test.
    switch (placement) {
        case PrimaryPlacement::kTargetK:
            return " (the target-K elevation)";
        case PrimaryPlacement::kFirstElevation:
            return " (the first elevation)";
        case PrimaryPlacement::kTargetNotReached:
            return " (the first elevation: the target K is not reached)";
        case PrimaryPlacement::kAsGiven:
        case PrimaryPlacement::kByTheRun:
            break;
    }
    return "";
}

// One record for each body, in a fixed order. The topload and ground lines are written in every
// case, the others just when their optional is set.
void WritePlacement(RecordSink& console, const InSituResults& s) {
    const InSituPlacement& p = s.placement;
    // The toroid's height is counted from the winding's top to the toroid's underside, so exactly
    // 0 means seated and gets its own wording.
    if (s.toroid) {
        console.PutRecord(
            " Toroid " + Trimmed(F32(s.toroid->outsideDiameterInches, 12, 3)) + " x " +
            Inches(s.toroid->circleDiameterInches) +
            (p.toroidHeightInches == 0
                 ? ", seated on the winding's top"
                 : ", its underside " + Inches(p.toroidHeightInches) + " above the winding's top"));
    } else {
        console.PutRecord(" No topload: the secondary alone");
    }
    console.PutRecord(p.groundHeightInches == 0
                          ? " The winding's base on the ground plane"
                          : " The winding's base " + Inches(p.groundHeightInches) +
                                " above the ground plane");
    if (p.formerWall) {
        console.PutRecord(" Wound on a former, its wall " + Inches(p.formerWall->thicknessInches) +
                          " thick, of relative permittivity " +
                          Trimmed(F32(p.formerWall->permittivity, 12, 2)));
    }
    // The tube size is fixed text, not a figure read from the placement, so a change of that size
    // in the model has to be repeated here.
    if (p.strikeRail) {
        console.PutRecord(" A grounded strike rail " + Inches(p.strikeRail->diameterInches) +
                          " across, " + Inches(p.strikeRail->heightInches) +
                          " above the base (a 0.5 in tube)");
    }
    // The left-out case is tested first because it also has an elevation; in the other order a
    // primary that was dropped would be reported as grounded rings. With no elevation neither line
    // is written.
    if (p.fieldElevationInches && s.primaryLeftOut) {
        console.PutRecord(" The primary left out at the elevation " +
                          Inches(*p.fieldElevationInches) + WhyThere(p.primary) + ": " +
                          *s.primaryLeftOut);
    } else if (p.fieldElevationInches) {
        console.PutRecord(" The primary's turns as grounded rings at the elevation " +
                          Inches(*p.fieldElevationInches) + WhyThere(p.primary));
    }
    // This height is counted from the ground plane, unlike the strike rail's, which is counted
    // from the winding's base.
    if (p.ceilingHeightInches) {
        console.PutRecord(" A grounded ceiling " + Inches(*p.ceilingHeightInches) +
                          " above the ground plane");
    }
    if (p.wallRadiusInches) {
        // Without a ceiling the wall stands kWallRadiiAboveTop radii higher.
        console.PutRecord(
            " A grounded wall of radius " + Inches(*p.wallRadiusInches) +
            " about the axis, from the floor to " +
            (p.ceilingHeightInches ? "the ceiling" : "five radii above the resonator"));
    }
    console.PutRecord(p.quarterWave ? " The winding's potential rising as a quarter wave"
                                    : " The winding's potential rising linearly from the base");
}

// Takes a fraction, not a percentage: 0.0123 is shown as 1.230 %.
std::string Percent(double fraction) { return Trimmed(F64(100 * fraction, 12, 3)) + " %"; }

std::string SignedPercent(double fraction) {
    return (fraction >= 0 ? "+" : "") + Trimmed(F64(100 * fraction, 12, 2)) + " %";
}

}  // namespace

// The streamer's sub-table: the resonance and the taps with it beside the
// bare resonator's.
void WriteStreamer(RecordSink& console, const InSituResults& s) {
    // Both the streamer's resonance and its length are dereferenced without a test, so the caller
    // must have checked them, as WriteInSitu does.
    const TunedResonance& with = *s.streamer;
    console.PutRecord(" A streamer " + Inches(*s.streamerLengthInches) +
                      " long from the top terminal adds " +
                      Trimmed(F64(s.capacitance.streamerPf, 12, 2)) + " pF:");
    console.PutRecord(Label("") + "     with it        bare");
    console.PutRecord(Label(" Fres (kHz)") + F32(with.resonance.Fres, 12, 1) +
                      F32(s.resonance.Fres, 12, 1));
    // Taps exist just for a given tank capacitor; without one the sub-table ends at the resonance.
    if (!s.tankNf) return;
    console.PutRecord(Label(" Tap by the formula (turns)") +
                      TapValue(with.classic, with.classic.place.turns, 3) +
                      TapValue(s.classic, s.classic.place.turns, 3));
    console.PutRecord(Label(" Tap by coaxial loops (turns)") +
                      TapValue(with.loops, with.loops.place.turns, 3) +
                      TapValue(s.loops, s.loops.place.turns, 3));
}

// The builder's measured resonance beside the model's: the capacitance it
// implies with Ls, the topload's share it leaves when the winding's is the
// model's, and with a tank the taps and the coupling at the leading one.
void WriteMeasured(RecordSink& console, const InSituResults& s) {
    // The measured resonance and its frequency must both be set; WriteInSitu checks them before
    // the call.
    const TunedResonance& m = *s.measured;
    // The model's capacitances on the report's Ls, as the measured one is.
    const double windingPf = double{s.resonance.Ctot} - s.capacitance.toploadPf;
    console.PutRecord(" Measured Fres " + Trimmed(F64(*s.measuredFresKilohertz, 12, 1)) +
                      " kHz, with the report's Ls:");
    console.PutRecord(Label("") + "     measured      model");
    console.PutRecord(Label(" Total C (pF)") + F64(s.measuredTotalPf, 12, 2) +
                      F32(s.resonance.Ctot, 12, 2));
    // The winding keeps the model's share and the topload takes the whole difference. With a model
    // total of 30 pF, 20 of it the topload's, the winding has 10; a measured total of 32 then
    // leaves the topload 22. Nothing clamps the result, so a measured total below the winding's
    // share shows as negative.
    if (s.toroid) {
        console.PutRecord(Label(" The topload's share (pF)") +
                          F64(s.measuredTotalPf - windingPf, 12, 2) +
                          F64(s.capacitance.toploadPf, 12, 2));
    }
    if (!s.tankNf) return;
    console.PutRecord(Label(" Lp that tunes the tank (uH)") + F64(m.LpTarget, 12, 3) +
                      F64(s.LpTarget, 12, 3));
    console.PutRecord(Label(" Tap by the formula (turns)") +
                      TapValue(m.classic, m.classic.place.turns, 3) +
                      TapValue(s.classic, s.classic.place.turns, 3));
    console.PutRecord(Label(" Tap by coaxial loops (turns)") +
                      TapValue(m.loops, m.loops.place.turns, 3) +
                      TapValue(s.loops, s.loops.place.turns, 3));
}

// The coupling at the measured resonance's leading tap, over the sweep.
void WriteMeasuredCoupling(RecordSink& console, const TapAnswer& answer) {
    // Returns before the blank line, so an answer without a sweep leaves no trace on the console.
    if (!answer.coupling) return;
    console.PutRecord("");
    console.PutRecord(
        std::string(" Coupling at the tap for the measured Fres") +
        (answer.byLoops ? " (the loops'), with the loops' Lp" : " (the formula's), with Lp") +
        " at the tap and the report's Ls");
    console.PutRecord("     Position      M (uH)           K");
    for (const CouplingRow& row : answer.coupling->rows) {
        console.PutRecord(F32(row.positionInches, 13, 3) + F64(row.M, 12, 3) + F32(row.K, 12, 4));
    }
}

// The left column holds the figures in place, the right one the report's. A null `tuning` leaves
// the right column of the tank rows empty but keeps the rows.
void WriteInSitu(RecordSink& console, const InSituResults& s, const TuningResults* tuning) {
    console.PutRecord("");
    console.PutRecord(
        " In place: the resonance of the resonator as it stands, by its field and currents");
    // Written before the problem is looked at, so that the reader sees which arrangement could not
    // be modelled.
    WritePlacement(console, s);
    if (s.problem) {
        console.PutRecord(" The field cannot be modelled: " + *s.problem + ".");
        return;
    }
    const InSituCapacitance& c = s.capacitance;
    console.PutRecord(Label("") + "    in place      report");
    console.PutRecord(Label(" Effective L (uH)") + F64(c.inductanceMicrohenries, 12, 2) +
                      F32(s.lsMicrohenries, 12, 2));
    console.PutRecord(Label(" Effective C (pF)") + F64(c.totalPf, 12, 2) +
                      F32(s.report.Ctot, 12, 2));
    // Shares make sense just with a topload; without one the total above is already the winding's.
    if (s.toroid) {
        console.PutRecord(Label(" The topload's share (pF)") + F64(c.toploadPf, 12, 2) +
                          F64(s.report.Ctoroid, 12, 2));
        console.PutRecord(Label(" The winding's share (pF)") + F64(c.secondaryPf, 12, 2) +
                          F32(s.medhurstPf, 12, 2));
    }
    console.PutRecord(Label(" Fres (kHz)") + F32(s.resonance.Fres, 12, 1) +
                      F32(s.report.Fres, 12, 1));
    // Without a toroid this row would repeat the one above it, the secondary being alone already.
    if (s.toroid) {
        console.PutRecord(Label(" Fres of the secondary alone (kHz)") +
                          F64(c.aloneResonanceKilohertz, 12, 1) + F32(s.reportAlone.Fres, 12, 1));
    }
    if (s.tankNf) {
        // Takes a function instead of a value, so that the tuning results are dereferenced just
        // when they exist; otherwise the cell is an empty text.
        const auto report = [&](auto value) { return tuning ? value(*tuning) : std::string(); };
        console.PutRecord(Label(" Lp that tunes the tank (uH)") + F64(s.LpTarget, 12, 3) +
                          report([](const TuningResults& t) { return F64(t.LpTarget, 12, 3); }));
        console.PutRecord(Label(" Tap by the formula (turns)") +
                          TapValue(s.classic, s.classic.place.turns, 3) +
                          report([](const TuningResults& t) {
                              return TapValue(t.classic, t.classic.place.turns, 3);
                          }));
        console.PutRecord(Label(" Tap by coaxial loops (turns)") +
                          TapValue(s.loops, s.loops.place.turns, 3) +
                          report([](const TuningResults& t) {
                              return TapValue(t.loops, t.loops.place.turns, 3);
                          }));
    }
    // Both optionals are tested because WriteStreamer dereferences both; the measured pair on the
    // next line follows the same rule.
    if (s.streamer && s.streamerLengthInches) WriteStreamer(console, s);
    if (s.measured && s.measuredFresKilohertz) WriteMeasured(console, s);
    // The shift is relative to the mode's own resonance: a profile figure of 205 kHz against a
    // mode of 200 gives 205 / 200 - 1 = 0.025, shown as +2.50 %.
    const double profileShift = c.profileResonanceKilohertz / c.resonanceKilohertz - 1;
    console.PutRecord(" The mode sets its own profile; the " +
                      std::string(s.placement.quarterWave ? "quarter-wave" : "linear") +
                      " one alone gives " + Trimmed(F64(c.profileResonanceKilohertz, 12, 1)) +
                      " kHz (" + SignedPercent(profileShift) + ").");
    console.PutRecord(" The report's column: Ls, Medhurst's self-capacitance" +
                      std::string(s.toroid ? " and the toroid table's formula" : "") + ".");
    // The change is printed whether or not the field converged; the tolerance it missed is added
    // just when the panel limit stopped the refinement.
    console.PutRecord(" The field in " + std::to_string(c.panels) +
                      " panels: the last doubling moved the figures " + Percent(c.change) +
                      (c.converged ? ""
                                   : ", not yet under " + Percent(resonator::kInSituTolerance) +
                                         " at the panel limit") +
                      ".");
    // Kept apart from the measured sub-table: its position rows have headings of their own and
    // close the block after the notes.
    if (s.measuredAnswer) WriteMeasuredCoupling(console, *s.measuredAnswer);
}

void WriteNoInSitu(RecordSink& console) {
    console.PutRecord("");
    console.PutRecord(
        " In place: no elevation was swept, so there is no Ls for the resonance in place.");
}

}  // namespace tavro::report
