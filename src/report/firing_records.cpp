/*
 * Formats the firing as lines of text for the console, one PutRecord call per line. WriteFiring
 * sets the order of the sections: the circuit, the rows and the complete transfers come each time,
 * then the bang, the drive and the measured modes if the results hold them. Those after the
 * circuit open with an empty record that sets them apart. Table columns and labelled figures use
 * fixed widths, while numbers inside a sentence go through Trimmed. WriteNoFiring is the
 * alternative for a run without a pair.
 */
#include "report/firing_records.h"

#include <cstdint>
#include <string>

#include "report/block_text.h"

namespace tavro::report {
namespace {

std::string Inches(float x) { return Trimmed(F32(x, 12, 3)) + " in"; }

// A whole number right-aligned in `width` characters.
std::string Whole(int32_t n, size_t width) {
    std::string text = std::to_string(n);
    // 3 in a width of 6 gives five blanks and the digit. The comparison guards an unsigned
    // subtraction that would wrap for a number wider than its column; such a number is printed in
    // full and pushes the rest of the row to the right.
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

void WriteCircuit(RecordSink& console, const FiringCircuit& c) {
    // The last branch takes any value other than kInPlace and kLoops, so a new TapBy value would
    // be reported as the formula's tap until it has its own case.
    const char* by = c.tapBy == TapBy::kInPlace ? "  the tap in place"
                     : c.tapBy == TapBy::kLoops ? "  the loops' tap"
                                                : "  the formula's tap";
    console.PutRecord(Label(" Lp at the tap (uH)") + F64(c.LpMicrohenries, 10, 3) + by);
    console.PutRecord(Label(" Tank capacitor (nF)") + F64(c.CpNanofarads, 10, 3));
    // The resistance and its two named parts are three stored fields; nothing is added up here.
    console.PutRecord(Label(" Primary resistance (ohms)") + F64(c.RpOhms, 10, 3) +
                      "  the conductor's " + Trimmed(F64(c.conductorOhms, 12, 3)) +
                      " at Fres and the gap's " + Trimmed(F64(c.gapOhms, 12, 3)));
    console.PutRecord(Label(" Ls (uH)") + F64(c.LsMicrohenries, 10, 3));
    console.PutRecord(Label(" Secondary C (pF)") + F64(c.CsPicofarads, 10, 2) +
                      (c.capacitanceInPlace ? "  in place" : "  Medhurst's and the topload's"));
    console.PutRecord(Label(" Secondary resistance (ohms)") + F64(c.RsOhms, 10, 1) +
                      "  Rac at Fres " + Trimmed(F64(c.FresKilohertz, 12, 1)) + " kHz");
}

void WriteRows(RecordSink& console, const FiringResults& f) {
    console.PutRecord("");
    console.PutRecord(" The coupled pair at each elevation: its modes, the first notch (the");
    console.PutRecord(" primary's energy at its first minimum) and the k the modes imply");
    console.PutRecord(
        "     Position       K    F1 (kHz)    F2 (kHz)  Notch (us)  Half-cycles"
        "  Measured k");
    for (const FiringRow& r : f.rows) {
        // The widths 13, 8, 12, 12, 12, 13 and 12 are those of the heading's columns, so each
        // number ends under the last character of its title. Change the two together.
        console.PutRecord(F32(r.positionInches, 13, 3) + F32(r.K, 8, 4) +
                          F64(r.F1Kilohertz, 12, 2) + F64(r.F2Kilohertz, 12, 2) +
                          F64(r.notchMicroseconds, 12, 3) + F64(r.notchHalfCycles, 13, 2) +
                          F64(r.measuredK, 12, 4));
    }
}

void WriteCompleteTransfer(RecordSink& console, const FiringResults& f) {
    console.PutRecord("");
    // An empty list gets a sentence in place of the table. The 20 half-cycles are plain text that
    // no code here applies, so the wording has to follow the limit used when the list is filled.
    if (f.completeTransfer.empty()) {
        console.PutRecord(" No coupling of the swept range transfers all the energy within 20");
        console.PutRecord(" half-cycles of the upper mode.");
        return;
    }
    console.PutRecord(" Complete transfer: F2/F1 = b/a, the primary empty after a half-cycles");
    console.PutRecord(" of F1 and b of F2 (a tuned pair)");
    console.PutRecord("     a     b       k     Position  Notch (us)");
    for (const CompleteTransfer& t : f.completeTransfer) {
        // These widths, 6, 6, 8, 13 and 12, also follow the heading above.
        console.PutRecord(Whole(t.a, 6) + Whole(t.b, 6) + F64(t.k, 8, 4) +
                          F32(t.positionInches, 13, 3) + F64(t.notchMicroseconds, 12, 3));
    }
}

void WriteBang(RecordSink& console, const FiringBang& b) {
    console.PutRecord("");
    console.PutRecord(" Bang at " + Inches(b.positionInches) + " (K " + Trimmed(F32(b.K, 12, 4)) +
                      "), the tank charged to " + Trimmed(F64(b.tankKilovolts, 12, 3)) + " kV");
    console.PutRecord(Label(" Energy per bang (J)") + F64(b.energyJoules, 10, 4));
    console.PutRecord(Label(" Peak primary current (A)") + F64(b.peakPrimaryAmperes, 10, 1));
    console.PutRecord(Label(" Ideal peak secondary (kV)") +
                      F64(b.idealPeakSecondaryKilovolts, 10, 1) +
                      "  no losses, all the energy in Cs");
    console.PutRecord(Label(" Peak secondary (kV)") + F64(b.peakSecondaryKilovolts, 10, 1) +
                      "  with the losses, at " + Trimmed(F64(b.peakTimeMicroseconds, 12, 3)) +
                      " us");
    console.PutRecord(Label(" First notch (us)") + F64(b.notchMicroseconds, 10, 3));
    // An empty optional means that the gap did not open during the bang.
    if (b.quenchMicroseconds) {
        console.PutRecord(Label(" Gap opens (us)") + F64(*b.quenchMicroseconds, 10, 3) +
                          "  the first current zero after the notch");
    } else {
        // Five blanks and "never" make 10 characters, the width of the number this replaces, so
        // the column still lines up.
        console.PutRecord(Label(" Gap opens (us)") + "     never");
    }
}

// Reports the burst: its settings in a sentence, then the figures in a column. As in the JSON, a
// mode other than kLower reads as "upper".
void WriteDrive(RecordSink& console, const FiringDrive& d) {
    console.PutRecord("");
    console.PutRecord(" Drive at " + Inches(d.positionInches) + " (K " + Trimmed(F32(d.K, 12, 4)) +
                      "): a full bridge on " + Trimmed(F64(d.busVolts, 12, 1)) + " V for " +
                      Trimmed(F64(d.onMicroseconds, 12, 3)) + " us, the " +
                      (d.mode == DriveMode::kLower ? "lower" : "upper") + " mode");
    console.PutRecord(Label(" Burst ends (us)") + F64(d.endMicroseconds, 10, 3) +
                      "  at a current zero");
    // The extra line explains the end time printed just above it. The 20,000 cycles here and the
    // ten switchings below are fixed wording, to be kept in step with the simulation.
    if (d.cut) {
        console.PutRecord(" The burst is cut there: 20,000 cycles are the most followed.");
    }
    console.PutRecord(Label(" Switching (kHz)") + F64(d.switchingKilohertz, 10, 1) +
                      "  over the last ten switchings");
    console.PutRecord(Label(" Peak primary current (A)") + F64(d.peakPrimaryAmperes, 10, 1) +
                      "  set the overcurrent limit above it");
    console.PutRecord(Label(" Peak tank voltage (kV)") + F64(d.peakTankKilovolts, 10, 3));
    console.PutRecord(Label(" Tank RMS current (A)") + F64(d.rmsTankAmperes, 10, 1));
    console.PutRecord(Label(" Secondary at the end (kV)") + F64(d.secondaryKilovoltsAtEnd, 10, 1));
}

// Dereferences f.measuredModes without a test, so the caller must have checked it, as WriteFiring
// does. It takes the whole result because the elevation that was set is stored outside the modes.
void WriteMeasuredModes(RecordSink& console, const FiringResults& f) {
    const MeasuredModes& m = *f.measuredModes;
    console.PutRecord("");
    console.PutRecord(" Measured modes " + Trimmed(F64(m.F1Kilohertz, 12, 2)) + " and " +
                      Trimmed(F64(m.F2Kilohertz, 12, 2)) + " kHz: the coupling in effect");
    console.PutRecord(Label(" k") + F64(m.k, 10, 4));
    // When no elevation matches, the swept range of K shows how far off the measured k is. A
    // missing bound is printed as zero.
    if (m.positionsInches.empty()) {
        console.PutRecord(" K at the tap does not reach it: the swept K runs from " +
                          Trimmed(F32(m.lowestK.value_or(0), 12, 4)) + " to " +
                          Trimmed(F32(m.highestK.value_or(0), 12, 4)) + ".");
    }
    // One line per match, since K may equal the measured value at several elevations; with none,
    // the loop writes nothing.
    for (const float e : m.positionsInches) {
        console.PutRecord(Label(" K at the tap equals it at (in)") + F32(e, 10, 3));
    }
    if (f.fireElevationInches) {
        console.PutRecord(Label(" The elevation set (in)") + F32(*f.fireElevationInches, 10, 3));
    }
}

}  // namespace

void WriteFiring(RecordSink& console, const FiringResults& f) {
    console.PutRecord("");
    console.PutRecord(" Firing: the coupled pair at the tap, from the coupling computed");
    WriteCircuit(console, f.circuit);
    WriteRows(console, f);
    WriteCompleteTransfer(console, f);
    // Each optional is tested here before it is dereferenced, so WriteBang and WriteDrive can take
    // plain references.
    if (f.bang) WriteBang(console, *f.bang);
    if (f.drive) WriteDrive(console, *f.drive);
    if (f.measuredModes) WriteMeasuredModes(console, f);
}

// Called in place of WriteFiring, not after it: it writes its own empty record and heading line.
void WriteNoFiring(RecordSink& console) {
    console.PutRecord("");
    console.PutRecord(" Firing: no tap tunes the tank capacitor, so there is no pair to fire.");
}

}  // namespace tavro::report
