/*
 * Builds the JSON object from the finished figures of a second opinion, computing only the
 * percentage differences. The coupling rows are collected first, then set beside Lp, Ls and the
 * three self-capacitance estimates. The helix and Rosa figures of the console block are not
 * included.
 */
#include "report/second_opinion_json.h"

namespace tavro::report {
namespace {

// Medhurst's value is the report's, so it goes first in DifferencePerCent, as the report's Lp and
// M do.
Json CapacitanceJson(const CapacitanceCheck& c, const CapacitanceCheck& medhurst) {
    return Json{{"C_pF", JsonNumber(c.picofarads)},
                {"medhurst_difference_percent",
                 JsonNumber(DifferencePerCent(medhurst.picofarads, c.picofarads))},
                {"unloaded_resonance_kHz", JsonNumber(c.unloadedKilohertz)}};
}

}  // namespace

Json SecondOpinionJson(const SecondOpinion& o) {
    // Starts as an array so that an opinion without rows gives an empty list.
    Json rows = Json::array();
    for (const CouplingCheck& row : o.rows) {
        rows.push_back(
            Json{{"elevation_in", JsonNumber(row.positionInches)},
                 {"M_report_uH", JsonNumber(row.M)},
                 {"M_loops_uH", JsonNumber(row.MLoops)},
                 {"M_difference_percent", JsonNumber(DifferencePerCent(row.M, row.MLoops))},
                 {"K_report", JsonNumber(row.K)},
                 {"K_loops", JsonNumber(row.KLoops)}});
    }
    // The solid-former object is written even for a permittivity of 1.0, where the console block
    // drops its line.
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
    };
}

}  // namespace tavro::report
