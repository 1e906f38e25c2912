/*
 * Turns the tuning results and the tap answer into console records, and the run's findings into a
 * list of warnings that the caller sends on. The tuning block runs from topload to resonance to
 * tank, and ends early without a tank capacitor; with one, it closes with either the tap table or
 * the reason no tap tunes. The answer line and the coupling table work from a TapAnswer instead,
 * and share the target wording of the target search. The primary's shape decides throughout
 * whether a tap is placed by diameter, by height or by both.
 */
#include "report/tuning_records.h"

#include "inductance/primary_shape.h"
#include "report/block_text.h"
#include "report/shortest_decimal.h"
#include "report/target_records.h"

namespace tavro::report {
namespace {

using inductance::PrimaryShape;
using inductance::PrimaryShapeOf;

// The tank in nanofarads to three decimals, as typed mostly; one too small
// for them (below 0.0005 nF, which would read .000) in its shortest form.
std::string TankText(double nanofarads) {
    // The test is negated so that a NaN, which compares false with everything, takes the fixed
    // form as well.
    if (!(nanofarads < 0.0005)) return F64(nanofarads, 10, 3);
    const std::string shortest = ShortestDecimal(nanofarads);
    // Pads on the left to the ten columns of the fixed form, so a text of six characters gets four
    // blanks. The size is compared first because the subtraction is unsigned and would wrap for a
    // longer text, which is printed whole and widens its record.
    return std::string(shortest.size() < 10 ? 10 - shortest.size() : 0, ' ') + shortest;
}

// Sets the formula's tap and the loops' tap side by side under one heading. The place rows follow
// the shape: a winding with a radial band gets a diameter row, one that climbs gets a height row,
// and a cone gets both. Turns, conductor length and Lp are shown for every shape.
void WriteTap(RecordSink& console, const TuningResults& t, const PrimaryShape& shape) {
    const PrimaryTap& c = t.classic;
    const PrimaryTap& l = t.loops;
    console.PutRecord(Label("") + "     formula       loops");
    console.PutRecord(
        Label(shape.band ? " Tap (turns from the inner end)" : " Tap (turns from the bottom end)") +
        TapValue(c, c.place.turns, 3) + TapValue(l, l.place.turns, 3));
    if (shape.band) {
        console.PutRecord(Label(" Winding diameter at the tap (in)") +
                          TapValue(c, c.place.diameterInches, 3) +
                          TapValue(l, l.place.diameterInches, 3));
    }
    if (shape.climbs) {
        console.PutRecord(Label(" Winding height at the tap (in)") +
                          TapValue(c, c.place.heightInches, 3) +
                          TapValue(l, l.place.heightInches, 3));
    }
    console.PutRecord(Label(" Conductor to the tap (in)") +
                      TapValue(c, c.place.conductorInches, 3) +
                      TapValue(l, l.place.conductorInches, 3));
    console.PutRecord(Label(" Lp at the tap (uH)") + TapValue(c, c.Lp, 3) + TapValue(l, l.Lp, 3));
    if (!shape.loopsLeadNote.empty()) console.PutRecord(std::string(shape.loopsLeadNote));
}

// The suggested primary's size in a sentence: "30.469 in across", "5.123 in
// high", both for a cone.
std::string SuggestedSize(const SuggestedPrimary& p, const PrimaryShape& shape) {
    const std::string across = InSentence(p.outerDiameterInches, 3) + " in across";
    const std::string high = InSentence(p.heightInches, 3) + " in high";
    // The order of the tests matters: a winding without a band is given by height alone, then one
    // that does not climb by its diameter alone, and what is left has both.
    if (!shape.band) return high;
    if (!shape.climbs) return across;
    return across + ", " + high;
}

// Reads the tank and the range without testing them, so call it only when both are set;
// WriteTuning has checked them by then. The range runs opposite to the inductance: at one
// resonance L times C is constant, so the whole winding goes with the smallest tank and the
// shortest tap with the largest. Leads aside, if 100 uH tunes 5 nF, a tap of 10 uH needs 50 nF.
void WriteCannotTune(RecordSink& console, const TuningResults& t, const PrimaryShape& shape) {
    const TankRange& r = *t.cannotTune;
    console.PutRecord(" No tap tunes a tank capacitor of " + Trimmed(F64(*t.tankNf, 12, 3)) +
                      " nF to this resonance: the primary tunes " +
                      Trimmed(F32(r.smallestNf, 12, 3)) + " nF");
    console.PutRecord(" (the whole winding, Lp " + Trimmed(F32(r.LpWhole, 12, 3)) + " uH) to " +
                      Trimmed(F32(r.largestNf, 12, 3)) + " nF (a tap of " +
                      Trimmed(F32(r.shortestTapTurns, 12, 3)) + " turn, Lp " +
                      Trimmed(F32(r.LpShortest, 12, 3)) + " uH).");
    if (r.suggested) {
        console.PutRecord(" At the same pitch, " + InSentence(r.suggested->turns, 3) + " turns (" +
                          SuggestedSize(*r.suggested, shape) + ", Lp " +
                          InSentence(r.suggested->Lp, 3) + " uH) would tune it.");
    }
}

}  // namespace

// The records come in the order of the calculation, each group resting on the one before. The
// resonance is shown even when no tank was given, since it depends on the secondary and its
// topload alone.
void WriteTuning(RecordSink& console, const TuningResults& t, int32_t coilType) {
    console.PutRecord("");
    console.PutRecord(
        " Tuning: the topload, the secondary's resonance with it and the primary tap");
    std::string topload = Label(" Topload C (pF)") + F64(t.toploadFormulaPf, 10, 2);
    // The exact value is optional and joins the formula's on the same record, so the block keeps
    // its number of lines with or without it.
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
    // Without a tank capacitor there is no Lp to look for, so the block ends here, and the lines
    // below may read the tank freely.
    if (!t.tankNf) return;
    console.PutRecord(Label(" Tank capacitor (nF)") + TankText(*t.tankNf));
    console.PutRecord(Label(" Lp that tunes it (uH)") + F64(t.LpTarget, 10, 3));
    // The Lp above includes the leads: with 50 uH wanted and 1 uH in the leads, the winding up to
    // the tap has to supply 49 uH.
    if (t.leads) {
        console.PutRecord(Label(" Of it, the leads (uH)") + F64(t.leadsUh, 10, 3));
        console.PutRecord(" The leads: " + InSentence(t.leads->lengthInches, 3) +
                          " in of straight round wire " +
                          InSentence(t.leads->diameterInches.value_or(0), 3) +
                          " in across, added to Lp at the tap.");
    }
    // The tap table is skipped when the tank is out of range, as there would be no tap to fill its
    // columns.
    if (t.cannotTune) {
        WriteCannotTune(console, t, PrimaryShapeOf(coilType));
        return;
    }
    WriteTap(console, t, PrimaryShapeOf(coilType));
}

void WriteTapCoupling(RecordSink& console, const TapAnswer& answer) {
    if (!answer.coupling) return;
    console.PutRecord("");
    // The heading says which tap the rows belong to, because the formula's and the loops' taps can
    // differ and each brings its own Lp into K.
    console.PutRecord(
        std::string(" Coupling at the tap") + (answer.by == TapBy::kInPlace ? " in place" : "") +
        (answer.byLoops ? " (the loops'), with the loops' Lp" : " (the formula's), with Lp") +
        " at the tap and the report's Ls");
    console.PutRecord("     Position      M (uH)           K");
    for (const CouplingRow& row : answer.coupling->rows) {
        // Widths of 13, 12 and 12 end each number under the last character of its heading, so
        // change the heading and the widths together.
        console.PutRecord(F32(row.positionInches, 13, 3) + F64(row.M, 12, 3) + F32(row.K, 12, 4));
    }
    // These crossings were found with the tap's own K, so their elevations can differ from those
    // reported for the whole primary.
    if (answer.coupling->target) WriteTargetSearch(console, *answer.coupling->target);
}

const char* TapByName(TapBy by) {
    switch (by) {
        case TapBy::kInPlace:
            return "in place";
        case TapBy::kLoops:
            return "loops";
        // Sharing the default with the formula makes the function return a name for any value,
        // never a null pointer.
        case TapBy::kFormula:
        default:
            return "formula";
    }
}

// An empty result has three causes: no coupling, no target, or a target without crossings. A
// caller that must tell them apart tests the first two itself, as WriteAnswer does.
std::optional<CouplingRow> AnswerElevation(const TapAnswer& answer) {
    if (!answer.coupling || !answer.coupling->target) return std::nullopt;
    std::optional<CouplingRow> highest;
    for (const CouplingRow& row : answer.coupling->target->crossings) {
        // Compares positions and does not rely on the order of the crossings: 2.5 and 7.25 in give
        // 7.25 in either way round. Of equal positions the first is kept.
        if (!highest || row.positionInches > highest->positionInches) highest = row;
    }
    return highest;
}

// Builds one sentence piece by piece and ends it in one of two ways: without a tap it offers a
// remedy, with one it gives the settings. A full line reads "Tap at 9.500 turns (20.250 in
// across), set the secondary's base at 1.250 in for K = 0.1500; Fres 150.0 kHz".
void WriteAnswer(RecordSink& console, const TapAnswer& answer, int32_t coilType) {
    const PrimaryShape& shape = PrimaryShapeOf(coilType);
    const std::string fres = "Fres " + InSentence(answer.FresKilohertz, 1) + " kHz";
    console.PutRecord("");
    if (!answer.tap.search.turns) {
        std::string line = " No tap tunes the tank at " + fres;
        // A primary to wind comes before a change of tank; with neither known, the line only
        // states that no tap tunes.
        if (const std::optional<SuggestedPrimary>& p = answer.suggested) {
            line += ": wind " + InSentence(p->turns, 3) + " turns at the same pitch (" +
                    SuggestedSize(*p, shape) + ")";
        } else if (answer.tankRange) {
            line += ": a tank of " + InSentence(answer.tankRange->smallestNf, 3) + " to " +
                    InSentence(answer.tankRange->largestNf, 3) + " nF tunes this primary";
        }
        console.PutRecord(line + ".");
        return;
    }
    // The place is read only here, after the test that the search found its turns.
    const TapPlace& p = answer.tap.place;
    std::string line = " Tap at " + InSentence(p.turns, 3) + " turns (" +
                       (shape.band ? InSentence(p.diameterInches, 3) + " in across"
                                   : InSentence(p.heightInches, 3) + " in up the winding") +
                       ")";
    // Without a target the line goes straight from the tap to the resonance; an unreached target
    // is said outright, so that the missing elevation is not taken for an oversight.
    if (answer.coupling && answer.coupling->target) {
        const std::string k = "K = " + TargetKText(answer.coupling->target->targetK);
        if (const std::optional<CouplingRow> at = AnswerElevation(answer)) {
            line += ", set the secondary's base at " + InSentence(at->positionInches, 3) +
                    " in for " + k;
        } else {
            line += "; " + k + " is not reached at this tap";
        }
    }
    console.PutRecord(line + "; " + fres);
}

void WriteNoTuning(RecordSink& console) {
    console.PutRecord("");
    console.PutRecord(" Tuning: no elevation was swept, so there is nothing to tune.");
}

// Each test adds at most one warning, so the list keeps the order of the tests and is empty when
// nothing applies. Each kind is a view of a string literal, which lives as long as the program;
// text built at run time would not outlast this call and belongs in the warning's text.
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
    // The two toroid warnings exclude each other, the stronger first: a tube as wide as the whole
    // toroid is also over half of it, and would otherwise be reported twice.
    if (w.circleNotSmaller) {
        warnings.push_back({"tube_not_smaller",
                            "the toroid's tube is not smaller than its outside diameter: no "
                            "torus has that shape"});
    } else if (w.torusWithoutHole) {
        warnings.push_back({"torus_without_hole",
                            "the toroid's tube is at least half its outside diameter: the torus "
                            "has no hole, and only the formula's capacitance is given"});
    }
    // This and the two tests below look at the formula's tap only; the loops' tap raises no
    // warning here.
    if (w.tapInsideFirstTurn) {
        warnings.push_back(
            {"tap_inside_first_turn", "the tap falls inside the first turn (" +
                                          Trimmed(F32(t.classic.place.turns, 12, 3)) +
                                          " turn), where the primary's formula is least sure"});
    }
    // A single crossing is the normal case and stays silent; from two on, the reader is told that
    // other taps exist.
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

std::vector<TuningWarning> FitWarningsOf(std::span<const WindingMisfit> misfits) {
    std::vector<TuningWarning> warnings;
    for (const WindingMisfit& m : misfits) {
        const bool primary = m.winding == WindingMisfit::Winding::kPrimary;
        // The starting value serves the plain winding length, whose case below leaves it alone.
        const char* length = "winding length";
        switch (m.length) {
            case WindingMisfit::Length::kRadialBand:
                length = "radial band";
                break;
            case WindingMisfit::Length::kHeight:
                length = "height";
                break;
            case WindingMisfit::Length::kSlant:
                length = "slant";
                break;
            case WindingMisfit::Length::kWinding:
                break;
        }
        // With figures, 100 turns of 0.1 in wire take 10.000 in, more than a winding length of
        // 9.500 in. Turns and wire are in their shortest form, so they read as given and not
        // rounded to three decimals.
        warnings.push_back(
            {primary ? "primary_fit" : "secondary_fit",
             std::string("the ") + (primary ? "primary" : "secondary") +
                 " does not fit: " + ShortestDecimal(m.turns) + " turns of " +
                 ShortestDecimal(m.wireInches) + " in wire side by side take " +
                 InSentence(static_cast<float>(m.neededInches), 3) + " in, more than its " +
                 InSentence(static_cast<float>(m.availableInches), 3) + " in " + length});
    }
    return warnings;
}

// The fit notes stand on their own and are listed even when the run has no tuning results.
std::vector<TuningWarning> RunWarningsOf(const RunAdditions& additions) {
    std::vector<TuningWarning> warnings = FitWarningsOf(additions.misfits);
    if (additions.tuning) {
        // The loop keeps the returned vector alive until it ends, and takes its elements by
        // non-const reference so that their texts are moved and not copied.
        for (TuningWarning& w : TuningWarningsOf(*additions.tuning))
            warnings.push_back(std::move(w));
    }
    return warnings;
}

}  // namespace tavro::report
