#include "report/tuning_records.h"

#include "report/block_text.h"
#include "report/target_records.h"

namespace tavro::report {
namespace {

void WriteTap(RecordSink& console, const TuningResults& t, int32_t coilType) {
    const PrimaryTap& c = t.classic;
    const PrimaryTap& l = t.loops;
    const bool fromBottom = coilType == kSolenoid;
    console.PutRecord(Label("") + "     formula       loops");
    console.PutRecord(
        Label(fromBottom ? " Tap (turns from the bottom end)" : " Tap (turns from the inner end)") +
        TapValue(c, c.place.turns, 3) + TapValue(l, l.place.turns, 3));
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
    if (coilType == kInvertedCone) {
        console.PutRecord(" The loops' tap leads: the cone formula's Lp reads 12 to 18 % high.");
    }
}

void WriteCannotTune(RecordSink& console, const TuningResults& t) {
    const TankRange& r = *t.cannotTune;
    console.PutRecord(" No tap tunes a tank capacitor of " + Trimmed(F64(*t.tankNf, 12, 3)) +
                      " nF to this resonance: the primary tunes " +
                      Trimmed(F32(r.smallestNf, 12, 3)) + " nF");
    console.PutRecord(" (the whole winding, Lp " + Trimmed(F32(r.LpWhole, 12, 3)) + " uH) to " +
                      Trimmed(F32(r.largestNf, 12, 3)) + " nF (the shortest tap, " +
                      Trimmed(F32(r.shortestTapTurns, 12, 3)) + " turn, Lp " +
                      Trimmed(F32(r.LpShortest, 12, 3)) + " uH).");
}

}  // namespace

void WriteTuning(RecordSink& console, const TuningResults& t, int32_t coilType) {
    console.PutRecord("");
    console.PutRecord(
        " Tuning: the topload, the secondary's resonance with it and the primary tap");
    std::string topload = Label(" Topload C (pF)") + F64(t.toploadFormulaPf, 10, 2);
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
    if (!t.tankNf) return;
    console.PutRecord(Label(" Tank capacitor (nF)") + F64(*t.tankNf, 10, 3));
    console.PutRecord(Label(" Lp that tunes it (uH)") + F64(t.LpTarget, 10, 3));
    if (t.cannotTune) {
        WriteCannotTune(console, t);
        return;
    }
    WriteTap(console, t, coilType);
}

void WriteTapCoupling(RecordSink& console, const TapAnswer& answer) {
    if (!answer.coupling) return;
    console.PutRecord("");
    console.PutRecord(
        std::string(" Coupling at the tap") + (answer.by == TapBy::kInPlace ? " in place" : "") +
        (answer.byLoops ? " (the loops'), with the loops' Lp" : " (the formula's), with Lp") +
        " at the tap and the report's Ls");
    console.PutRecord("     Position      M (uH)           K");
    for (const CouplingRow& row : answer.coupling->rows) {
        console.PutRecord(F32(row.positionInches, 13, 3) + F64(row.M, 12, 3) + F32(row.K, 12, 4));
    }
    if (answer.coupling->target) WriteTargetSearch(console, *answer.coupling->target);
}

std::optional<CouplingRow> AnswerElevation(const TapAnswer& answer) {
    if (!answer.coupling || !answer.coupling->target) return std::nullopt;
    std::optional<CouplingRow> highest;
    for (const CouplingRow& row : answer.coupling->target->crossings) {
        if (!highest || row.positionInches > highest->positionInches) highest = row;
    }
    return highest;
}

void WriteAnswer(RecordSink& console, const TapAnswer& answer, int32_t coilType) {
    const std::string fres = "Fres " + InSentence(answer.FresKilohertz, 1) + " kHz";
    console.PutRecord("");
    if (!answer.tap.search.turns) {
        console.PutRecord(" No tap of this primary tunes the tank capacitor at " + fres + ".");
        return;
    }
    const TapPlace& p = answer.tap.place;
    std::string line = " Tap at " + InSentence(p.turns, 3) + " turns (" +
                       (coilType == kSolenoid ? InSentence(p.heightInches, 3) + " in up the winding"
                                              : InSentence(p.diameterInches, 3) + " in across") +
                       ")";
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
