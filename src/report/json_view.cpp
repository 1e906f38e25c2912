/*
 * Builds one JSON document from a finished run and writes it to a stream. ResultsJson assembles
 * the tree from small helpers, each turning one result structure into a Json value, and the text
 * is produced when the tree is complete. Members come out in the order they are put in, so the
 * order of the statements is the layout of the document. Absence has two forms that readers can
 * tell apart: a block that was not asked for is left out, while one that was asked for but has no
 * result is null. Numbers go in through JsonNumber, which keeps the width each was stored at.
 */
#include "report/json_view.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "inductance/primary_shape.h"
#include "report/firing_json.h"
#include "report/first_pass_records.h"
#include "report/json_value.h"
#include "report/second_opinion_records.h"
#include "report/tuning_records.h"

namespace tavro::report {
namespace {

using inductance::FindPrimaryShape;
using inductance::PrimaryShape;
using inductance::PrimaryShapeOf;

// Real has to be named at the call, because a span's element type is not deduced from a container.
// It also fixes the width the figures are written at, so it must match the column's stored type.
template <typename Real>
Json Numbers(std::span<const Real> values) {
    // Starts as an array, not as a default Json: a null would turn into an array at the first
    // push, but an empty column would then be written as null instead of [].
    Json list = Json::array();
    for (Real v : values) list.push_back(JsonNumber(v));
    return list;
}

// Shared by the sweep, the target's crossings and the coupling at a tap, so a row has the same
// member names wherever it appears.
Json RowJson(const CouplingRow& row) {
    return Json{{"elevation_in", JsonNumber(row.positionInches)},
                {"M_uH", JsonNumber(row.M)},
                {"K", JsonNumber(row.K)}};
}

// A coil type with no known shape gives "unknown" instead of failing, so the inputs can be written
// whatever code was entered.
std::string ShapeName(int32_t coilType) {
    const PrimaryShape* shape = FindPrimaryShape(coilType);
    return shape != nullptr ? inductance::JsonShapeName(*shape) : "unknown";
}

// Serves both the full document and WriteInputsJson, so a renamed or moved member changes in both
// outputs at once.
Json InputsJson(const CoilInputs& c) {
    return Json{
        {"coil_type", c.coilType},
        {"primary_shape", ShapeName(c.coilType)},
        {"primary_inner_diameter_in", JsonNumber(c.primaryInnerDiameter)},
        {"primary_outer_diameter_in", JsonNumber(c.primaryOuterDiameter)},
        {"primary_height_in", JsonNumber(c.primaryHeight)},
        {"primary_turns", JsonNumber(c.primaryTurns)},
        {"primary_wire_diameter_in", JsonNumber(c.primaryWireDiameter)},
        {"secondary_diameter_in", JsonNumber(c.secondaryDiameter)},
        {"secondary_height_in", JsonNumber(c.secondaryHeight)},
        {"secondary_turns", JsonNumber(c.secondaryTurns)},
        {"secondary_wire_diameter_in", JsonNumber(c.secondaryWireDiameter)},
        {"first_elevation_in", JsonNumber(c.firstElevation)},
        {"last_elevation_in", JsonNumber(c.lastElevation)},
    };
}

// The wire lengths are given twice, in centimetres and in feet, each from its own stored figure
// and not converted here. The gauge goes in bare and takes its width from its own type.
Json FirstPassJson(const FirstPassResults& f) {
    const SecondaryCharacteristics& s = f.secondary;
    return Json{
        {"lp_uH", JsonNumber(f.Lp)},
        {"ls_uH", JsonNumber(f.Ls)},
        {"figure_of_merit", JsonNumber(s.figureOfMerit)},
        {"primary_wire_length_cm", JsonNumber(f.primaryWireLengthCm)},
        {"secondary_wire_length_cm", JsonNumber(f.secondaryWireLengthCm)},
        {"primary_wire_length_ft", JsonNumber(f.primaryWireFeet)},
        {"secondary_wire_length_ft", JsonNumber(f.secondaryWireFeet)},
        {"secondary_wire_gauge_awg", s.gauge},
        {"gauge_diameter_in", JsonNumber(s.gaugeDiameterInches)},
        {"gauge_ohms_per_1000_ft", JsonNumber(s.ohmsPer1000Ft)},
        {"dc_resistance_ohm", JsonNumber(s.dcResistanceOhms)},
        {"self_capacitance_pF", JsonNumber(s.selfCapacitancePf)},
    };
}

// Turns the table on its side: one list for each quantity, not one object for each column. The
// toroid capacitances are 64-bit and the other lists 32-bit, as the template arguments state.
Json OperatingJson(const OperatingTable& t) {
    Json table{
        {"ctoroid_pF", Numbers<double>(t.Ctoroid)}, {"fres_kHz", Numbers<float>(t.Fres)},
        {"cpri_nF", Numbers<float>(t.Cpri)},        {"zpri_ohm", Numbers<float>(t.Zpri)},
        {"zsec_ohm", Numbers<float>(t.Zsec)},       {"qsec", Numbers<float>(t.Qsec)},
        {"rac_ohm", Numbers<float>(t.Rac)},
    };
    // Follows the table's own switch. When the wavelength is not shown the member is missing, not
    // null or an empty list.
    if (t.showLambda) table["lambda_ft"] = Numbers<float>(t.Lambda);
    return table;
}

// The circle diameters are written once, as the table's heading; the capacitances of each row are
// to be read against that list by position.
Json ToroidJson(const ToroidTable& t) {
    Json rows = Json::array();
    for (const ToroidTable::Row& row : t.rows) {
        rows.push_back(Json{{"outside_diameter_in", JsonNumber(row.outsideDiameterInches)},
                            {"capacitance_pF", Numbers<double>(row.picofarads)}});
    }
    return Json{{"circle_diameters_in", Numbers<double>(t.circleDiametersInches)},
                {"rows", std::move(rows)}};
}

// The text comes from the function that makes the console record, so the wording is the same in
// both places. A source other than the primary's is named as the secondary's.
Json MessageJson(const RunMessage& m) {
    return Json{
        {"source", m.source == RunMessage::Source::kPrimaryInductance ? "primary_inductance"
                                                                      : "secondary_inductance"},
        {"x", JsonNumber(m.x)},
        {"text", IllegalValueRecord(m.x)}};
}

// An empty crossings list says that the search found no elevation with the target K; the swept
// range then shows what the sweep did reach.
Json TargetJson(const TargetSearch& t) {
    Json crossings = Json::array();
    for (const CouplingRow& row : t.crossings) crossings.push_back(RowJson(row));
    Json range = nullptr;
    // Both ends are needed to state a range; with either one missing the member stays null.
    if (t.lowestK && t.highestK) {
        range = Json{{"lowest_K", JsonNumber(*t.lowestK)}, {"highest_K", JsonNumber(*t.highestK)}};
    }
    return Json{{"target_K", JsonNumber(t.targetK)},
                {"crossings", std::move(crossings)},
                {"swept_K_range", std::move(range)},
                {"extra_passes", t.extraPasses}};
}

// The Medhurst figure is passed in just as the reference for the difference, so each Knight
// variant is compared with the report's own value and not with the other variant.
Json CapacitanceJson(const CapacitanceCheck& c, const CapacitanceCheck& medhurst) {
    return Json{{"C_pF", JsonNumber(c.picofarads)},
                {"medhurst_difference_percent",
                 JsonNumber(DifferencePerCent(medhurst.picofarads, c.picofarads))},
                {"unloaded_resonance_kHz", JsonNumber(c.unloadedKilohertz)}};
}

// The second opinion: each value beside the report's, with the difference in
// per cent (the report's value against the second opinion).
Json SecondOpinionJson(const SecondOpinion& o) {
    // The report's value is the first argument of DifferencePerCent and the second opinion the
    // last. The sign of the result depends on that order, so new comparisons must keep it.
    Json rows = Json::array();
    for (const CouplingCheck& row : o.rows) {
        rows.push_back(
            Json{{"elevation_in", JsonNumber(row.positionInches)},
                 {"M_report_uH", JsonNumber(row.M)},
                 {"M_loops_uH", JsonNumber(row.MLoops)},
                 {"M_difference_percent", JsonNumber(DifferencePerCent(row.M, row.MLoops))},
                 {"K_report", JsonNumber(row.K)},
                 {"K_loops", JsonNumber(row.KLoops)}});
        // KHelix is dereferenced on the strength of this test of MHelix, so whoever fills a row
        // must set the two together. Rows without the helix figures simply lack the three members.
        if (row.MHelix) {
            rows.back()["M_helix_uH"] = JsonNumber(*row.MHelix);
            rows.back()["M_helix_difference_percent"] =
                JsonNumber(DifferencePerCent(row.M, *row.MHelix));
            rows.back()["K_helix"] = JsonNumber(*row.KHelix);
        }
    }
    // The exact helix and Rosa's correction: optional members, so that a
    // document without them stays valid.
    Json helix{{"ls_rosa_uH", JsonNumber(o.LsRosa)},
               {"ls_rosa_difference_percent", JsonNumber(DifferencePerCent(o.Ls, o.LsRosa))},
               {"helix_rows", o.helixRows}};
    // One helix result feeds two comparisons, with the report's Lp and with the loops' Lp. The
    // surface-current inductance is given without a difference.
    if (o.LpHelix) {
        helix["lp_helix_uH"] = JsonNumber(o.LpHelix->dc);
        helix["lp_helix_difference_percent"] = JsonNumber(DifferencePerCent(o.Lp, o.LpHelix->dc));
        helix["lp_loops_against_helix_percent"] =
            JsonNumber(DifferencePerCent(o.LpLoops, o.LpHelix->dc));
        helix["lp_helix_surface_current_uH"] = JsonNumber(o.LpHelix->surface);
    }
    // The member appears just when there is something to tell; its absence means that no problem
    // was recorded.
    if (o.helixProblem != HelixProblem::kNone) helix["problem"] = HelixProblemText(o);
    if (o.LpRosa) {
        helix["lp_rosa_uH"] = JsonNumber(*o.LpRosa);
        helix["lp_rosa_difference_percent"] = JsonNumber(DifferencePerCent(o.Lp, *o.LpRosa));
    }
    // Ls stands here without a loops figure beside it. What it is compared with is Rosa's
    // correction, inside exact_helix.
    return Json{
        {"lp", Json{{"report_uH", JsonNumber(o.Lp)},
                    {"loops_uH", JsonNumber(o.LpLoops)},
                    {"difference_percent", JsonNumber(DifferencePerCent(o.Lp, o.LpLoops))}}},
        {"ls_uH", JsonNumber(o.Ls)},
        {"coupling", rows},
        {"self_capacitance",
         Json{{"medhurst",
               // The report's own 32-bit value, held exactly in the double.
               Json{{"C_pF", JsonNumber(static_cast<float>(o.medhurst.picofarads))},
                    {"unloaded_resonance_kHz", JsonNumber(o.medhurst.unloadedKilohertz)}}},
              {"knight_air_core", CapacitanceJson(o.knightAir, o.medhurst)},
              {"former_permittivity", JsonNumber(o.formerPermittivity)},
              {"knight_solid_former", CapacitanceJson(o.knightFormer, o.medhurst)}}},
        {"exact_helix", std::move(helix)},
    };
}

// A search without a result gives null, because the place and the Lp then describe no tap. Callers
// can put the value in without testing it first.
Json TapJson(const PrimaryTap& tap) {
    if (!tap.search.turns) return nullptr;
    return Json{{"turns", JsonNumber(tap.place.turns)},
                {"diameter_in", JsonNumber(tap.place.diameterInches)},
                {"height_in", JsonNumber(tap.place.heightInches)},
                {"conductor_in", JsonNumber(tap.place.conductorInches)},
                {"Lp_uH", JsonNumber(tap.Lp)},
                {"crossings", tap.search.crossings},
                {"monotonic", tap.search.monotonic},
                {"at_step", tap.search.atStep}};
}

// The primary that would tune the tank: its size by its shape, as the
// answers hold it.
Json SuggestedJson(const SuggestedPrimary& p, int32_t coilType) {
    // The two flags are independent: a shape with both gets a diameter and a height, and one with
    // neither would get just its turns and Lp.
    const PrimaryShape& shape = PrimaryShapeOf(coilType);
    Json suggested{{"turns", JsonNumber(p.turns)}};
    if (shape.band) suggested["outer_diameter_in"] = JsonNumber(p.outerDiameterInches);
    if (shape.climbs) suggested["height_in"] = JsonNumber(p.heightInches);
    suggested["Lp_uH"] = JsonNumber(p.Lp);
    return suggested;
}

// When no tap tunes: the range of tanks the primary tunes (`cannot_tune`,
// null when a tap tunes) and, then, the primary that would tune this one
// (`suggested_primary`, null when the tank needs less than a tap of one turn).
void AddCannotTune(Json& out, const TunedResonance& t, int32_t coilType) {
    // Starts as null and is written in either case, so a call leaves `cannot_tune` in the object
    // even when a tap tunes.
    Json range = nullptr;
    if (t.cannotTune) {
        const TankRange& c = *t.cannotTune;
        range = Json{{"shortest_tap_turns", JsonNumber(c.shortestTapTurns)},
                     {"Lp_shortest_tap_uH", JsonNumber(c.LpShortest)},
                     {"Lp_whole_uH", JsonNumber(c.LpWhole)},
                     {"smallest_tank_nF", JsonNumber(c.smallestNf)},
                     {"largest_tank_nF", JsonNumber(c.largestNf)}};
    }
    out["cannot_tune"] = std::move(range);
    // The suggestion belongs to the failure, so its member is added just then; a null there means
    // that no primary can be suggested, not that none was needed.
    if (t.cannotTune) {
        out["suggested_primary"] = t.cannotTune->suggested
                                       ? SuggestedJson(*t.cannotTune->suggested, coilType)
                                       : Json(nullptr);
    }
}

// `answer` may be null, which leaves the coupling members null. The document stops after `tank_nF`
// when no tank capacitor was given.
Json TuningJson(const TuningResults& t, const TapAnswer* answer, int32_t coilType) {
    const OperatingColumn& r = t.resonance;
    Json toroid = nullptr;
    if (t.toroid) {
        toroid = Json{{"outside_diameter_in", JsonNumber(t.toroid->outsideDiameterInches)},
                      {"tube_diameter_in", JsonNumber(t.toroid->circleDiameterInches)}};
    }
    Json tuning{
        {"topload",
         Json{{"toroid", std::move(toroid)},
              {"formula_pF", JsonNumber(t.toploadFormulaPf)},
              {"exact_pF", t.toploadExactPf ? JsonNumber(*t.toploadExactPf) : Json(nullptr)}}},
        {"resonance", Json{{"Ctot_pF", JsonNumber(r.Ctot)},
                           {"Fres_kHz", JsonNumber(r.Fres)},
                           {"Cpri_nF", JsonNumber(r.Cpri)},
                           {"Zpri_ohm", JsonNumber(r.Zpri)},
                           {"Zsec_ohm", JsonNumber(r.Zsec)},
                           {"Qsec", JsonNumber(r.Qsec)},
                           {"Rac_ohm", JsonNumber(r.Rac)},
                           {"lambda_ft", JsonNumber(r.Lambda)}}},
        {"tank_nF", t.tankNf ? JsonNumber(*t.tankNf) : Json(nullptr)},
    };
    // The members below all rest on a tank value. Without one they are left out instead of being
    // written as null.
    if (!t.tankNf) return tuning;
    tuning["Lp_tuning_uH"] = JsonNumber(t.LpTarget);
    // Leads without a diameter are written with 0, so a reader must not take that 0 for a measured
    // size.
    if (t.leads) {
        tuning["leads"] = Json{{"length_in", JsonNumber(t.leads->lengthInches)},
                               {"diameter_in", JsonNumber(t.leads->diameterInches.value_or(0))},
                               {"L_uH", JsonNumber(t.leadsUh)}};
    }
    tuning["tap"] = Json{{"formula", TapJson(t.classic)}, {"loops", TapJson(t.loops)}};
    AddCannotTune(tuning, t, coilType);
    // Null is the starting value so that three cases stay distinct: no coupling was computed
    // (null), it was computed without rows (an empty list), or there are rows. The target needs
    // one step more, a search within that coupling.
    Json rows = nullptr;
    Json target = nullptr;
    if (answer != nullptr && answer->coupling) {
        rows = Json::array();
        for (const CouplingRow& row : answer->coupling->rows) rows.push_back(RowJson(row));
        if (answer->coupling->target) target = TargetJson(*answer->coupling->target);
    }
    tuning["coupling_at_tap"] = std::move(rows);
    tuning["target_k_at_tap"] = std::move(target);
    return tuning;
}

// The one answer: null when no tap tunes.
Json AnswerJson(const TapAnswer& a, int32_t coilType) {
    // Tested first because the lines below read the tap's place, which means nothing when the
    // search found no turns.
    if (!a.tap.search.turns) return nullptr;
    // The same shape rules as for the suggested primary, so a tap is described by the dimensions
    // that locate it on that shape.
    const PrimaryShape& shape = PrimaryShapeOf(coilType);
    Json answer{{"tap_turns", JsonNumber(a.tap.place.turns)}};
    if (shape.band) answer["tap_diameter_in"] = JsonNumber(a.tap.place.diameterInches);
    if (shape.climbs) answer["tap_height_in"] = JsonNumber(a.tap.place.heightInches);
    answer["tap_by"] = TapByName(a.by);
    // Tap and elevation are found separately: a tap can tune the tank while no elevation is known,
    // and then just the elevation is null.
    const std::optional<CouplingRow> at = AnswerElevation(a);
    answer["elevation_in"] = at ? JsonNumber(at->positionInches) : Json(nullptr);
    answer["target_K"] =
        a.coupling && a.coupling->target ? JsonNumber(a.coupling->target->targetK) : Json(nullptr);
    answer["Fres_kHz"] = JsonNumber(a.FresKilohertz);
    return answer;
}

// Where the elevation of the primary's rings came from: "given", the run's
// own choice ("target_K", "first_elevation"), or "none" (left out as asked).
const char* FieldElevationSource(const InSituPlacement& p) {
    // A target that was not reached falls back to the first elevation and gets that name here; the
    // console's text is where the two cases are told apart.
    switch (p.primary) {
        case PrimaryPlacement::kTargetK:
            return "target_K";
        case PrimaryPlacement::kFirstElevation:
        case PrimaryPlacement::kTargetNotReached:
            return "first_elevation";
        case PrimaryPlacement::kAsGiven:
        case PrimaryPlacement::kByTheRun:
            break;
    }
    // For the remaining cases the elevation itself decides: present means it was given, missing
    // means the primary was left out.
    return p.fieldElevationInches ? "given" : "none";
}

// Grows in stages, with an early return after each. The placement and the report's figures are
// there in every case, the field's figures when the field could be modelled, and the tuning
// members when there is also a tank capacitor.
Json InSituJson(const InSituResults& s, int32_t coilType) {
    const InSituPlacement& p = s.placement;
    Json toroid = nullptr;
    if (s.toroid) {
        toroid = Json{{"outside_diameter_in", JsonNumber(s.toroid->outsideDiameterInches)},
                      {"tube_diameter_in", JsonNumber(s.toroid->circleDiameterInches)}};
    }
    Json rail = nullptr;
    if (p.strikeRail) {
        rail = Json{{"diameter_in", JsonNumber(p.strikeRail->diameterInches)},
                    {"height_in", JsonNumber(p.strikeRail->heightInches)}};
    }
    Json inSitu{
        {"placement", Json{{"toroid", std::move(toroid)},
                           {"toroid_height_in", JsonNumber(p.toroidHeightInches)},
                           {"ground_height_in", JsonNumber(p.groundHeightInches)},
                           {"strike_rail", std::move(rail)},
                           {"winding_potential", p.quarterWave ? "quarter_wave" : "linear"}}},
        {"problem", s.problem ? Json(*s.problem) : Json(nullptr)},
        {"report", Json{{"topload_pF", JsonNumber(s.report.Ctoroid)},
                        {"self_capacitance_pF", JsonNumber(s.medhurstPf)},
                        {"Ls_uH", JsonNumber(s.lsMicrohenries)},
                        {"Fres_alone_kHz", JsonNumber(s.reportAlone.Fres)},
                        {"Ctot_pF", JsonNumber(s.report.Ctot)},
                        {"Fres_kHz", JsonNumber(s.report.Fres)}}},
    };
    // Added after the object is built, so that the member is missing when there is no elevation;
    // in the braces it would have needed a value. The source and the reason for leaving the
    // primary out are written in either case.
    if (p.fieldElevationInches) {
        inSitu["placement"]["field_elevation_in"] = JsonNumber(*p.fieldElevationInches);
    }
    inSitu["placement"]["field_elevation_source"] = FieldElevationSource(p);
    Json leftOut = nullptr;
    if (s.primaryLeftOut) leftOut = Json(*s.primaryLeftOut);
    inSitu["placement"]["primary_left_out"] = std::move(leftOut);
    if (p.formerWall) {
        // The lookup creates the member as null and the first assignment below makes it an object.
        // The reference points into the placement's vector of members, so nothing may be added to
        // the placement while it is in use.
        Json& wall = inSitu["placement"]["former_wall"];
        wall["thickness_in"] = JsonNumber(p.formerWall->thicknessInches);
        wall["permittivity"] = JsonNumber(p.formerWall->permittivity);
    }
    if (p.ceilingHeightInches) {
        inSitu["placement"]["ceiling_height_in"] = JsonNumber(*p.ceilingHeightInches);
    }
    if (p.wallRadiusInches) {
        inSitu["placement"]["wall_radius_in"] = JsonNumber(*p.wallRadiusInches);
    }
    // A problem ends the object here, so `tank_nF` and the tap members are missing too, even if a
    // tank capacitor was given.
    if (s.problem) return inSitu;
    const InSituCapacitance& c = s.capacitance;
    inSitu["topload_pF"] = JsonNumber(c.toploadPf);
    inSitu["secondary_pF"] = JsonNumber(c.secondaryPf);
    inSitu["total_pF"] = JsonNumber(c.totalPf);
    inSitu["effective_L_uH"] = JsonNumber(c.inductanceMicrohenries);
    // Three resonances under three names: the one held in the tuned resonance, the one of the
    // field's own mode, and the one the assumed potential profile gives alone. The last is what
    // the console's note compares with the mode.
    inSitu["Fres_kHz"] = JsonNumber(s.resonance.Fres);
    inSitu["Fres_mode_kHz"] = JsonNumber(c.resonanceKilohertz);
    inSitu["Fres_profile_kHz"] = JsonNumber(c.profileResonanceKilohertz);
    inSitu["alone"] = Json{{"effective_C_pF", JsonNumber(c.secondaryAlonePf)},
                           {"effective_L_uH", JsonNumber(c.aloneInductanceMicrohenries)},
                           {"Fres_kHz", JsonNumber(c.aloneResonanceKilohertz)}};
    inSitu["field"] = Json{
        {"panels", c.panels}, {"last_change", JsonNumber(c.change)}, {"converged", c.converged}};
    // The same pair of conditions as on the console, since both the length and the resonance are
    // dereferenced below.
    if (s.streamer && s.streamerLengthInches) {
        Json streamer{{"length_in", JsonNumber(*s.streamerLengthInches)},
                      {"added_pF", JsonNumber(c.streamerPf)},
                      {"effective_C_pF", JsonNumber(c.streamerTotalPf)},
                      {"effective_L_uH", JsonNumber(c.streamerInductanceMicrohenries)},
                      {"Fres_kHz", JsonNumber(s.streamer->resonance.Fres)},
                      {"Fres_mode_kHz", JsonNumber(c.streamerResonanceKilohertz)}};
        if (s.tankNf) {
            streamer["Lp_tuning_uH"] = JsonNumber(s.streamer->LpTarget);
            streamer["tap"] = Json{{"formula", TapJson(s.streamer->classic)},
                                   {"loops", TapJson(s.streamer->loops)}};
        }
        inSitu["streamer"] = std::move(streamer);
    }
    if (s.measured && s.measuredFresKilohertz) {
        Json measured{{"Fres_kHz", JsonNumber(*s.measuredFresKilohertz)},
                      {"total_pF", JsonNumber(s.measuredTotalPf)}};
        // The same split as in the console's measured table: the winding keeps the model's share.
        // With a model total of 30 pF, a topload of 20 and a measured total of 32, this is 32 -
        // (30 - 20) = 22. Widening the 32-bit total first keeps the subtraction in 64 bits.
        if (s.toroid) {
            measured["topload_pF"] =
                JsonNumber(s.measuredTotalPf - (double{s.resonance.Ctot} - c.toploadPf));
        }
        if (s.tankNf) {
            measured["Lp_tuning_uH"] = JsonNumber(s.measured->LpTarget);
            measured["tap"] = Json{{"formula", TapJson(s.measured->classic)},
                                   {"loops", TapJson(s.measured->loops)}};
            // Starts as an array, so a missing answer gives an empty list here, whereas the tuning
            // block writes null for the same case.
            Json rows = Json::array();
            if (s.measuredAnswer && s.measuredAnswer->coupling) {
                for (const CouplingRow& row : s.measuredAnswer->coupling->rows) {
                    rows.push_back(RowJson(row));
                }
            }
            measured["coupling_at_tap"] = std::move(rows);
        }
        inSitu["measured"] = std::move(measured);
    }
    // Written as null without a tank, which tells a reader why the tap members are missing.
    inSitu["tank_nF"] = s.tankNf ? JsonNumber(*s.tankNf) : Json(nullptr);
    if (!s.tankNf) return inSitu;
    inSitu["Lp_tuning_uH"] = JsonNumber(s.LpTarget);
    inSitu["tap"] = Json{{"formula", TapJson(s.classic)}, {"loops", TapJson(s.loops)}};
    // Called just on failure, so in this block both members are missing when a tap tunes; the
    // tuning block writes `cannot_tune` as null instead.
    if (s.cannotTune) AddCannotTune(inSitu, s, coilType);
    return inSitu;
}

// The inputs, settings, first pass, sweep, operating table, toroid table and messages are in every
// document. The blocks after them depend on the pointers in `run`.
Json ResultsJson(const JsonRun& run) {
    const RunResults& r = run.results;
    Json document{
        {"program", Json{{"name", "Corvane"}, {"version", run.version}}},
        {"inputs", InputsJson(run.entered)},
        {"settings", Json{{"elevation_step_in", JsonNumber(run.defaults.elevationStep)},
                          {"max_top_capacitance_pF", JsonNumber(run.defaults.maxTopCapacitance)},
                          {"toroid_table_switch", run.defaults.toroidTableSwitch},
                          {"lambda_switch", run.defaults.lambdaSwitch},
                          {"elevation_step_used_in", JsonNumber(r.elevationStep)},
                          {"passes", r.passes}}},
        {"first_pass", r.firstPass ? FirstPassJson(*r.firstPass) : Json(nullptr)},
    };
    // Built apart and moved in through operator[], because the brace constructor copies its
    // members and the sweep can be long. A run without passes gives an empty list.
    Json sweep = Json::array();
    for (const CouplingRow& row : r.rows) sweep.push_back(RowJson(row));
    document["sweep"] = std::move(sweep);
    document["operating"] = OperatingJson(r.operating);
    document["toroid_table"] = r.toroid ? ToroidJson(*r.toroid) : Json(nullptr);
    Json messages = Json::array();
    for (const RunMessage& m : r.messages) messages.push_back(MessageJson(m));
    document["messages"] = std::move(messages);
    if (run.target != nullptr) document["target_k"] = TargetJson(*run.target);
    // Two levels of absence: a null pointer leaves the member out, and a pointer to an empty
    // optional writes null. The tuning, in-place, answer and firing blocks below follow the same
    // rule.
    if (run.secondOpinion != nullptr) {
        document["second_opinion"] =
            *run.secondOpinion ? SecondOpinionJson(**run.secondOpinion) : Json(nullptr);
    }
    if (run.tuning != nullptr) {
        // Flattens a pointer to an optional into a plain pointer, so TuningJson has a single null
        // to test for both "not asked for" and "no answer".
        const TapAnswer* answer = run.answer != nullptr && *run.answer ? &**run.answer : nullptr;
        document["tuning"] =
            *run.tuning ? TuningJson(**run.tuning, answer, run.entered.coilType) : Json(nullptr);
    }
    // The fit notes and the tuning's warnings: present with a tuning option
    // (empty when there are none) and whenever a winding does not fit.
    if (run.tuning != nullptr || !run.misfits.empty()) {
        // The fit notes go first and the tuning's warnings after them, and the list in the
        // document keeps that order.
        std::vector<TuningWarning> all = FitWarningsOf(run.misfits);
        if (run.tuning != nullptr && *run.tuning) {
            // The loop variable is a non-const reference so that each warning can be moved out of
            // the list it came in.
            for (TuningWarning& w : TuningWarningsOf(**run.tuning)) all.push_back(std::move(w));
        }
        Json warnings = Json::array();
        for (const TuningWarning& w : all) {
            warnings.push_back(Json{{"kind", w.kind}, {"message", w.text}});
        }
        document["warnings"] = std::move(warnings);
    }
    if (run.inSitu != nullptr) {
        document["in_situ"] =
            *run.inSitu ? InSituJson(**run.inSitu, run.entered.coilType) : Json(nullptr);
    }
    if (run.answer != nullptr) {
        document["answer"] =
            *run.answer ? AnswerJson(**run.answer, run.entered.coilType) : Json(nullptr);
    }
    if (run.firing != nullptr) {
        document["firing"] = *run.firing ? FiringJson(**run.firing) : Json(nullptr);
    }
    return document;
}

}  // namespace

// The whole tree is built before the first character goes out, so the stream receives nothing
// while results are still being converted. Json::Write ends without a line end, hence the newline
// added here.
void WriteResultsJson(std::ostream& out, const JsonRun& run) {
    ResultsJson(run).Write(out);
    out << '\n';
}

// Writes the inputs object alone, at the top level and not under an `inputs` member as in the full
// document.
void WriteInputsJson(std::ostream& out, const CoilInputs& entered) {
    InputsJson(entered).Write(out);
    out << '\n';
}

}  // namespace tavro::report
