/*
 * Formats a run's tuning results as fixed-width console records and turns their warning flags into
 * sentences. Optional values steer the path: the topload and resonance records come every time,
 * the tap's records only when a tank capacitor was given and can be tuned, and the coupling table
 * only after the tap. Numbers go through shared width helpers so that columns line up, and lose
 * their leading blanks inside sentences. The warnings are returned rather than written, which
 * leaves their destination to the caller.
 */
#include "report/tuning_records.h"

#include "report/format_fixed.h"
#include "report/target_records.h"

namespace tavro::report {
namespace {

std::string F32(float x, int width, int decimals) { return FormatFixed(V32(x), width, decimals); }
std::string F64(double x, int width, int decimals) { return FormatFixed(V64(x), width, decimals); }

// A number in running text, without its leading blanks.
std::string Trimmed(std::string text) { return text.erase(0, text.find_first_not_of(' ')); }

constexpr int kLabel = 34;  // the labels' width, values after it

// Pads with blanks up to kLabel. The size test also guards the subtraction, which is unsigned and
// would wrap for a longer text; such a text is returned uncut and moves its values to the right.
std::string Label(std::string text) {
    if (text.size() < kLabel) text.append(kLabel - text.size(), ' ');
    return text;
}

// One of the two taps' value, or "none" when that model finds no tap.
std::string TapValue(const PrimaryTap& tap, double value, int decimals) {
    // Eight blanks and four letters make 12 characters, the width asked of F64, so a missing tap
    // leaves the next column in place.
    return tap.search.turns ? F64(value, 12, decimals) : std::string(8, ' ') + "none";
}

// Sets the formula's tap beside the loops' tap. Each column is tested on its own, so one may show
// numbers while the other shows "none".
void WriteTap(RecordSink& console, const TuningResults& t, int32_t coilType) {
    const PrimaryTap& c = t.classic;
    const PrimaryTap& l = t.loops;
    const bool fromBottom = coilType == kSolenoid;
    // The empty label gives 34 blanks, and each heading ends at the right edge of a 12-character
    // column: 5 blanks and "formula", then 7 blanks and "loops".
    console.PutRecord(Label("") + "     formula       loops");
    console.PutRecord(
        Label(fromBottom ? " Tap (turns from the bottom end)" : " Tap (turns from the inner end)") +
        TapValue(c, c.place.turns, 3) + TapValue(l, l.place.turns, 3));
    // A solenoid's diameter and a flat spiral's height do not change along the winding, so each
    // shape leaves out that record; any other shape gets both.
    if (coilType != kSolenoid) {
        console.PutRecord(Label(" Winding diameter at the tap (in)") +
                          TapValue(c, c.place.diameterInches, 3) +
                          TapValue(l, l.place.diameterInches, 3));
    }
    if (coilType != kFlatSpiral) {
        console.PutRecord(Label(" Winding height at the tap (in)") +
                          TapValue(c, c.place.heightInches, 3) +
                          TapValue(l, l.place.heightInches, 3));
    }
    console.PutRecord(Label(" Lp at the tap (uH)") + TapValue(c, c.Lp, 3) + TapValue(l, l.Lp, 3));
}

// Needs both cannotTune and tankNf to hold values, as they are dereferenced untested; WriteTuning
// checks both before the call.
void WriteCannotTune(RecordSink& console, const TuningResults& t) {
    const TankRange& r = *t.cannotTune;
    // The resonance fixes the product of Lp and capacitance, so the whole winding, with the
    // largest Lp, goes with the smallest capacitor, and the shortest tap with the largest.
    console.PutRecord(" No tap tunes a tank capacitor of " + Trimmed(F64(*t.tankNf, 12, 3)) +
                      " nF to this resonance: the primary tunes " +
                      Trimmed(F32(r.smallestNf, 12, 3)) + " nF");
    console.PutRecord(" (the whole winding, Lp " + Trimmed(F32(r.LpWhole, 12, 3)) + " uH) to " +
                      Trimmed(F32(r.largestNf, 12, 3)) + " nF (the shortest tap, " +
                      Trimmed(F32(r.shortestTapTurns, 12, 3)) + " turn, Lp " +
                      Trimmed(F32(r.LpShortest, 12, 3)) + " uH).");
}

void WriteTapCoupling(RecordSink& console, const TapCoupling& coupling) {
    console.PutRecord("");
    console.PutRecord(
        " Coupling at the tap (the formula's), with Lp at the tap and the report's Ls");
    // The headings end at characters 13, 25 and 37, matching the widths 13, 12 and 12 of the rows
    // below; change them together.
    console.PutRecord("     Position      M (uH)           K");
    for (const CouplingRow& row : coupling.rows) {
        console.PutRecord(F32(row.positionInches, 13, 3) + F64(row.M, 12, 3) + F32(row.K, 12, 4));
    }
    if (coupling.target) WriteTargetSearch(console, *coupling.target);
}

}  // namespace

void WriteTuning(RecordSink& console, const TuningResults& t, int32_t coilType) {
    console.PutRecord("");
    console.PutRecord(
        " Tuning: the topload, the secondary's resonance with it and the primary tap");
    std::string topload = Label(" Topload C (pF)") + F64(t.toploadFormulaPf, 10, 2);
    // The exact value extends the same record, so the topload takes one line with or without it.
    if (t.toploadExactPf) {
        topload += " by the table's formula," + F64(*t.toploadExactPf, 8, 2) + " exact";
    }
    console.PutRecord(topload);
    const OperatingColumn& r = t.resonance;
    console.PutRecord(Label(" With it: Ctot (pF)") + F32(r.Ctot, 10, 2));
    console.PutRecord(Label(" Fres (kHz)") + F32(r.Fres, 10, 1));
    console.PutRecord(Label(" Zsec (ohms)") + F32(r.Zsec, 10, 0));
    console.PutRecord(Label(" Qsec") + F32(r.Qsec, 10, 1));
    console.PutRecord(Label(" Rac (ohms)") + F32(r.Rac, 10, 1));
    console.PutRecord(Label(" Cpri for the whole primary (nF)") + F32(r.Cpri, 10, 3));
    // Without a tank capacitor there is no tap to report. This return also protects the
    // dereferences of tankNf from here on.
    if (!t.tankNf) return;
    console.PutRecord(Label(" Tank capacitor (nF)") + F64(*t.tankNf, 10, 3));
    console.PutRecord(Label(" Lp that tunes it (uH)") + F64(t.LpTarget, 10, 3));
    if (t.cannotTune) {
        WriteCannotTune(console, t);
        return;
    }
    WriteTap(console, t, coilType);
    if (t.tapCoupling) WriteTapCoupling(console, *t.tapCoupling);
}

void WriteNoTuning(RecordSink& console) {
    console.PutRecord("");
    console.PutRecord(" Tuning: no elevation was swept, so there is nothing to tune.");
}

// Each kind must point to text that outlives the result, such as these literals, because a
// string_view owns nothing. With no flag set the vector is empty.
std::vector<TuningWarning> TuningWarningsOf(const TuningResults& t) {
    std::vector<TuningWarning> warnings;
    const TuningWarnings& w = t.warnings;
    if (w.windingsIntersect) {
        warnings.push_back(
            {"windings_intersect",
             "the windings intersect: the secondary reaches the primary's radius at a height "
             "both occupy, at elevations " +
                 Trimmed(F32(w.windingsIntersect->firstInches, 12, 3)) + " to " +
                 Trimmed(F32(w.windingsIntersect->lastInches, 12, 3)) + " in"});
    }
    // A tube not smaller than the outside diameter is also at least half of it, so the else
    // reports the graver case alone.
    if (w.circleNotSmaller) {
        warnings.push_back({"tube_not_smaller",
                            "the toroid's tube is not smaller than its outside diameter: no "
                            "torus has that shape"});
    } else if (w.torusWithoutHole) {
        warnings.push_back({"torus_without_hole",
                            "the toroid's tube is at least half its outside diameter: the torus "
                            "has no hole, and only the formula's capacitance is given"});
    }
    if (w.tapInsideFirstTurn) {
        warnings.push_back(
            {"tap_inside_first_turn", "the tap falls inside the first turn (" +
                                          Trimmed(F32(t.classic.place.turns, 12, 3)) +
                                          " turn), where the primary's formula is least sure"});
    }
    // One crossing is the plain case and gives no warning; with 3, the sentence says "at 3
    // places". Only the formula's search is looked at here, not the loops'.
    if (t.classic.search.crossings > 1) {
        warnings.push_back(
            {"several_taps", "the primary's formula reaches the tuning Lp at " +
                                 std::to_string(t.classic.search.crossings) +
                                 " places along the winding: the fewest turns are taken"});
    }
    if (t.classic.search.atStep) {
        warnings.push_back({"tap_at_step",
                            "the primary's formula steps across the tuning Lp at the tap: two "
                            "branches of it meet there"});
    }
    return warnings;
}

}  // namespace tavro::report
