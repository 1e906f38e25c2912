/*
 * Computes what the tuned coil does when fired, from a tuning, a tap with its swept coupling and a
 * request. The primary and secondary are gathered into one FiringCircuit, and each elevation is
 * then solved as a coupled pair in which M alone changes. A single TapProbe serves every later
 * step that needs a coupling between the swept rows: the complete transfers, the firing elevation
 * and the measured modes. The circuit must be filled before any pair is made from it.
 */
#include "calculation/firing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "calculation/calculation.h"
#include "common/precision.h"
#include "common/units.h"
#include "filament/target_elevations.h"
#include "resonator/coupled_pair.h"
#include "resonator/firing_circuit.h"
#include "resonator/skin_effect.h"

namespace tavro::calculation {
namespace {

// Annealed copper at 20 C, ohm centimetres.
constexpr double kCopperOhmCm = 1.7241e-6;

// The primary's conductor at `frequencyKilohertz`: its DC resistance from
// its length and diameter, times the skin effect's ratio for a round copper
// wire (the report's table). A tube carries the current in the same skin
// as a solid wire of its diameter once its wall is several skin depths
// thick (0.07 mm at 900 kHz), so it is counted as one.
double ConductorOhms(const CoilInputs& tappedPrimary, double frequencyKilohertz) {
    // Runs the full first pass for two of its values, the wire length in centimetres and the
    // converted diameter. No message list is passed, so range messages are dropped here.
    const FirstPassResults first = ComputeFirstPass(tappedPrimary);
    const double diameterCm = double{first.dimensions.primaryWireDiameter} * kCmPerInchExact;
    const double areaCm2 = 0.25 * 3.141592653589793 * diameterCm * diameterCm;
    const double dcOhms = kCopperOhmCm * double{first.primaryWireLengthCm} / areaCm2;
    // Radius in centimetres times the root of the frequency in hertz, hence the 1e3. A conductor
    // 0.635 cm thick at 100 kHz gives 0.2142 * 0.3175 * 316.2, about 21.5.
    const double x = 0.2142 * (0.5 * diameterCm) * std::sqrt(frequencyKilohertz * 1e3);
    return dcOhms * double{resonator::SkinEffectRatio(Store32(x))};
}

// New sums at the tap, set up at the first that is needed.
class TapProbe {
public:
    TapProbe(const TapCoupling& coupling, const filament::ThreadSetting& threads)
        : coupling_(coupling), threads_(filament::ProbeThreadCount(threads)) {}
    CouplingRow At(float elevationInches) {
        if (!probe_) {
            probe_ = std::make_unique<filament::ElevationProbe>(
                coupling_.dimensionsAfterSweep, coupling_.Lp, coupling_.Ls, threads_);
        }
        return probe_->At(elevationInches);
    }
    // Searches the swept rows first and calls At for elevations between them. The target is
    // narrowed to float, the type the search takes.
    TargetSearch Crossings(double k) {
        return filament::FindTargetElevations(coupling_.rows, Store32(k),
                                              [&](float elevation) { return At(elevation); });
    }

private:
    // Held by reference, not owned: the TapCoupling must outlive this probe.
    const TapCoupling& coupling_;
    int32_t threads_;
    std::unique_ptr<filament::ElevationProbe> probe_;
};

// Rp is taken from `c` as it stands, so a caller chooses whether the gap counts by the circuit it
// passes in.
resonator::CoupledPair PairAt(const FiringCircuit& c, double M) {
    resonator::CoupledPair p;
    p.LpMicrohenries = c.LpMicrohenries;
    p.CpNanofarads = c.CpNanofarads;
    p.RpOhms = c.RpOhms;
    p.LsMicrohenries = c.LsMicrohenries;
    p.CsPicofarads = c.CsPicofarads;
    p.RsOhms = c.RsOhms;
    p.MMicrohenries = M;
    return p;
}

FiringRow RowOf(const FiringCircuit& c, const CouplingRow& row) {
    FiringRow r;
    r.positionInches = row.positionInches;
    r.M = row.M;
    r.K = row.K;
    const resonator::ModeFrequencies m = resonator::ModesOf(PairAt(c, row.M));
    r.F1Kilohertz = m.lowerKilohertz;
    r.F2Kilohertz = m.upperKilohertz;
    r.notchMicroseconds = resonator::NotchMicroseconds(m);
    r.notchHalfCycles = resonator::NotchHalfCycles(m);
    // Derived from the two computed frequencies, not from the row's K, with the same function that
    // is later applied to the builder's own readings.
    r.measuredK = resonator::MeasuredCoupling(m.lowerKilohertz, m.upperKilohertz);
    return r;
}

// Where the bang and the burst fire: the elevation the builder set, else
// the target's first crossing at the tap, else the sweep's first row.
CouplingRow FiringRowOf(const TapCoupling& coupling, const FiringRequest& request,
                        TapProbe& probe) {
    if (request.fireElevationInches) {
        const float e = *request.fireElevationInches;
        for (const CouplingRow& row : coupling.rows) {
            // The match is exact: a swept position reuses its row at no cost, while an elevation
            // slightly off it goes to the probe for a new sum.
            if (row.positionInches == e) return row;
        }
        return probe.At(e);
    }
    if (coupling.target && !coupling.target->crossings.empty()) {
        return coupling.target->crossings.front();
    }
    // Relies on there being at least one row, which ComputeFiring checks before anything else.
    return coupling.rows.front();
}

}  // namespace

std::optional<FiringResults> ComputeFiring(const TuningResults& tuning, const TapAnswer& answer,
                                           const std::optional<InSituResults>& inSitu,
                                           const FiringRequest& request,
                                           const filament::ThreadSetting& threads) {
    // Every dereference below depends on this check: the tank capacitance, the coupling and a
    // first row must all exist.
    if (!tuning.tankNf || !answer.coupling || answer.coupling->rows.empty()) return std::nullopt;
    const TapCoupling& coupling = *answer.coupling;
    const PrimaryTap& tap = answer.tap;
    // Both conditions are needed: a tap in place without in-place results falls back to the
    // tuning's resonance.
    const bool inPlace = answer.by == TapBy::kInPlace && inSitu;
    const OperatingColumn& secondary = inPlace ? inSitu->resonance : tuning.resonance;

    FiringResults out;
    FiringCircuit& c = out.circuit;
    c.tapBy = answer.by;
    c.LpMicrohenries = tap.Lp;
    c.CpNanofarads = *tuning.tankNf;
    c.FresKilohertz = secondary.Fres;
    // The resonant frequency must already be set, since the skin effect raises the resistance with
    // it.
    c.conductorOhms = ConductorOhms(tap.tappedPrimary, c.FresKilohertz);
    c.gapOhms = request.gapOhms;
    // The conductor's share is also kept on its own, because the drive below needs it without the
    // gap.
    c.RpOhms = c.conductorOhms + c.gapOhms;
    c.LsMicrohenries = coupling.Ls;
    c.CsPicofarads = secondary.Ctot;
    c.RsOhms = secondary.Rac;
    c.capacitanceInPlace = inPlace;

    for (const CouplingRow& row : coupling.rows) out.rows.push_back(RowOf(c, row));

    TapProbe probe(coupling, threads);
    // The limits start inverted, so if no row has a finite K, `lowest` stays above `highest` and
    // the transfers are skipped. Rows with K of 0.10, NaN and 0.16 give the range 0.10 to 0.16.
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -lowest;
    for (const CouplingRow& row : coupling.rows) {
        if (!std::isfinite(row.K)) continue;
        lowest = std::min(lowest, row.K);
        highest = std::max(highest, row.K);
    }
    if (lowest <= highest) {
        for (const resonator::TransferRatio& r :
             resonator::CompleteTransferRatios(lowest, highest, kMostTransferHalfCycles)) {
            // One ratio gives an entry for each place where K crosses it, so the same a, b and k
            // may appear at several positions, or not at all.
            for (const CouplingRow& there : probe.Crossings(r.k).crossings) {
                CompleteTransfer t;
                t.a = r.a;
                t.b = r.b;
                t.k = r.k;
                t.positionInches = there.positionInches;
                t.KThere = there.K;
                const resonator::ModeFrequencies m = resonator::ModesOf(PairAt(c, there.M));
                // The time of `a` half-cycles of the lower mode, in microseconds: 9 half-cycles at
                // 90 kHz take 9000 / 180 = 50.
                t.notchMicroseconds = r.a * 1e3 / (2 * m.lowerKilohertz);
                out.completeTransfer.push_back(t);
            }
        }
    }

    out.fireElevationInches = request.fireElevationInches;
    if (request.tankKilovolts || request.drive) {
        // Resolved once for both, so the bang and the drive fire at the same elevation. With
        // neither requested, no sum is spent on it.
        const CouplingRow at = FiringRowOf(coupling, request, probe);
        if (request.tankKilovolts) {
            FiringBang bang =
                resonator::SolveBang(PairAt(c, at.M), *request.tankKilovolts, request.quench);
            // The solver is given M but neither the elevation nor K, so the row's values are added
            // to its result.
            bang.positionInches = at.positionInches;
            bang.M = at.M;
            bang.K = at.K;
            out.bang = std::move(bang);
        }
        if (request.drive) {
            // The bridge has no gap: the primary's conductor alone.
            FiringCircuit driven = c;
            // Changed in a copy, because `c` refers to the circuit being returned, whose Rp
            // includes the gap.
            driven.RpOhms = c.conductorOhms;
            FiringDrive drive =
                resonator::SolveDrive(PairAt(driven, at.M), request.drive->busVolts,
                                      request.drive->onMicroseconds, request.drive->mode);
            drive.positionInches = at.positionInches;
            drive.M = at.M;
            drive.K = at.K;
            out.drive = std::move(drive);
        }
    }

    // One frequency alone gives no coupling, so a single reading is ignored.
    if (request.measuredLowerKilohertz && request.measuredUpperKilohertz) {
        MeasuredModes modes;
        modes.F1Kilohertz = *request.measuredLowerKilohertz;
        modes.F2Kilohertz = *request.measuredUpperKilohertz;
        modes.k = resonator::MeasuredCoupling(modes.F1Kilohertz, modes.F2Kilohertz);
        const TargetSearch found = probe.Crossings(modes.k);
        // A coupling with no crossing leaves the positions empty; the search's lowest and highest
        // K are still copied, to show the range it was compared with.
        for (const CouplingRow& row : found.crossings) {
            modes.positionsInches.push_back(row.positionInches);
        }
        modes.lowestK = found.lowestK;
        modes.highestK = found.highestK;
        out.measuredModes = modes;
    }
    return out;
}

}  // namespace tavro::calculation
