/*
 * Turns one FiringResults into a JSON object, section by section. The circuit, the rows and the
 * complete transfers are written for any input, while the bang, the drive and the measured modes
 * are optional and become null when absent, so the top-level keys do not depend on what was run.
 * The bang and the drive pass their scalar fields through WaveformJson, which adds the sampled
 * curves with ReadingsJson.
 */
#include "report/firing_json.h"

#include <utility>
#include <vector>

#include "report/tuning_records.h"

namespace tavro::report {

namespace {

// Starting from an explicit array makes an empty vector come out as [] and not as null.
Json ReadingsJson(const std::vector<double>& values) {
    Json list = Json::array();
    for (const double v : values) list.push_back(JsonNumber(v));
    return list;
}

// Takes `member` by value and hands it back with the curves added, so a caller can build the
// scalars and wrap them in one expression. The arrays are paired by index, t_us[j] with
// primary_A[j]; equal lengths are up to the caller, as nothing is checked here. With `secondary`
// false the secondary_kV key is left out, not set to null.
Json WaveformJson(Json member, const FiringWaveform& w, bool secondary) {
    member["sample_rate_MHz"] = JsonNumber(w.sampleRateMegahertz);
    member["t_us"] = ReadingsJson(w.timeMicroseconds);
    member["primary_A"] = ReadingsJson(w.primaryAmperes);
    if (secondary) member["secondary_kV"] = ReadingsJson(w.secondaryKilovolts);
    return member;
}

}  // namespace

Json FiringJson(const FiringResults& f) {
    const FiringCircuit& c = f.circuit;
    // Ls, Cs, Rs and Fres are narrowed to float first, so the JSON holds their single-precision
    // values; the other figures go in as stored.
    Json firing{{"circuit", Json{{"tap_by", TapByName(c.tapBy)},
                                 {"Lp_uH", JsonNumber(c.LpMicrohenries)},
                                 {"Cp_nF", JsonNumber(c.CpNanofarads)},
                                 {"Rp_ohm", JsonNumber(c.RpOhms)},
                                 {"conductor_ohm", JsonNumber(c.conductorOhms)},
                                 {"gap_ohm", JsonNumber(c.gapOhms)},
                                 {"Ls_uH", JsonNumber(static_cast<float>(c.LsMicrohenries))},
                                 {"Cs_pF", JsonNumber(static_cast<float>(c.CsPicofarads))},
                                 {"Cs_in_place", c.capacitanceInPlace},
                                 {"Rs_ohm", JsonNumber(static_cast<float>(c.RsOhms))},
                                 {"Fres_kHz", JsonNumber(static_cast<float>(c.FresKilohertz))}}}};
    // The order of f.rows is kept, and no rows gives an empty array.
    Json rows = Json::array();
    for (const FiringRow& r : f.rows) {
        rows.push_back(Json{{"elevation_in", JsonNumber(r.positionInches)},
                            {"M_uH", JsonNumber(r.M)},
                            {"K", JsonNumber(r.K)},
                            {"F1_kHz", JsonNumber(r.F1Kilohertz)},
                            {"F2_kHz", JsonNumber(r.F2Kilohertz)},
                            {"notch_us", JsonNumber(r.notchMicroseconds)},
                            {"notch_half_cycles", JsonNumber(r.notchHalfCycles)},
                            {"measured_k", JsonNumber(r.measuredK)}});
    }
    firing["rows"] = std::move(rows);
    Json transfers = Json::array();
    for (const CompleteTransfer& t : f.completeTransfer) {
        transfers.push_back(Json{{"a", t.a},
                                 {"b", t.b},
                                 {"k", JsonNumber(t.k)},
                                 {"elevation_in", JsonNumber(t.positionInches)},
                                 {"K_there", JsonNumber(t.KThere)},
                                 {"notch_us", JsonNumber(t.notchMicroseconds)}});
    }
    firing["complete_transfer"] = std::move(transfers);
    if (f.bang) {
        const FiringBang& b = *f.bang;
        // quench_us goes in as null so that the key is there even when the gap never opens. The
        // overwrite further down has to come after this assignment, which replaces the whole
        // "bang" value.
        firing["bang"] = WaveformJson(
            Json{{"elevation_in", JsonNumber(b.positionInches)},
                 {"M_uH", JsonNumber(b.M)},
                 {"K", JsonNumber(b.K)},
                 {"tank_kV", JsonNumber(b.tankKilovolts)},
                 {"energy_J", JsonNumber(b.energyJoules)},
                 {"peak_primary_A", JsonNumber(b.peakPrimaryAmperes)},
                 {"ideal_peak_secondary_kV", JsonNumber(b.idealPeakSecondaryKilovolts)},
                 {"peak_secondary_kV", JsonNumber(b.peakSecondaryKilovolts)},
                 {"peak_time_us", JsonNumber(b.peakTimeMicroseconds)},
                 {"notch_us", JsonNumber(b.notchMicroseconds)},
                 {"quench_us", nullptr},
                 {"end_us", JsonNumber(b.endMicroseconds)}},
            b.waveform, true);
        if (b.quenchMicroseconds) firing["bang"]["quench_us"] = JsonNumber(*b.quenchMicroseconds);
    } else {
        firing["bang"] = nullptr;
    }
    if (f.drive) {
        const FiringDrive& d = *f.drive;
        // A mode other than kLower is written as "upper", so a further DriveMode value would need
        // its own case here.
        firing["drive"] =
            WaveformJson(Json{{"elevation_in", JsonNumber(d.positionInches)},
                              {"M_uH", JsonNumber(d.M)},
                              {"K", JsonNumber(d.K)},
                              {"bus_V", JsonNumber(d.busVolts)},
                              {"on_us", JsonNumber(d.onMicroseconds)},
                              {"mode", d.mode == DriveMode::kLower ? "lower" : "upper"},
                              {"end_us", JsonNumber(d.endMicroseconds)},
                              {"cut", d.cut},
                              {"switchings", d.switchings},
                              {"switching_kHz", JsonNumber(d.switchingKilohertz)},
                              {"peak_primary_A", JsonNumber(d.peakPrimaryAmperes)},
                              {"peak_tank_kV", JsonNumber(d.peakTankKilovolts)},
                              {"rms_tank_A", JsonNumber(d.rmsTankAmperes)},
                              {"secondary_kV_at_end", JsonNumber(d.secondaryKilovoltsAtEnd)}},
                         d.waveform, true);
    } else {
        firing["drive"] = nullptr;
    }
    if (f.measuredModes) {
        const MeasuredModes& m = *f.measuredModes;
        Json all = Json::array();
        // Positions 2.5 and 7 give elevations_in [2.5, 7] and elevation_in 2.5, the first of them;
        // no positions give [] and null.
        for (const float e : m.positionsInches) all.push_back(JsonNumber(e));
        Json modes{{"F1_kHz", JsonNumber(m.F1Kilohertz)},
                   {"F2_kHz", JsonNumber(m.F2Kilohertz)},
                   {"k", JsonNumber(m.k)},
                   {"elevation_in", nullptr}};
        // front() on an empty vector is undefined, hence the test; the null set above then stays.
        if (!m.positionsInches.empty()) {
            modes["elevation_in"] = JsonNumber(m.positionsInches.front());
        }
        modes["elevations_in"] = std::move(all);
        modes["elevation_set_in"] = nullptr;
        // The set elevation is a field of f, not of the measured modes, yet it is written only in
        // this branch.
        if (f.fireElevationInches) modes["elevation_set_in"] = JsonNumber(*f.fireElevationInches);
        firing["measured_modes"] = std::move(modes);
    } else {
        firing["measured_modes"] = nullptr;
    }
    return firing;
}

}  // namespace tavro::report
