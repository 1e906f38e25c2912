// The accuracy of the report's classic models against exact calculations,
// for a set of typical coils, as the Markdown table of docs/accuracy.md.
//
//   tavro_accuracy                  prints the table
//   tavro_accuracy --check FILE     exit status 1 unless FILE holds it as printed
//   tavro_accuracy --write FILE     puts the table into FILE between its markers
//
// Classic values come from the program's own formulas with 32-bit inputs, as
// a run computes them; the second opinions from the coaxial-loop model, the
// exact current sheet, Knight's self-capacitance and the exact helix (with
// Rosa's round-wire correction beside it).

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/coil_inputs.h"
#include "common/units.h"
#include "filament/mutual_inductance_literal.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "filament/winding_plan.h"
#include "inductance/coaxial_loops.h"
#include "inductance/current_sheet.h"
#include "inductance/helix_neumann.h"
#include "inductance/primary_inductance.h"
#include "inductance/rosa_correction.h"
#include "inductance/solenoid.h"
#include "inductance/turn_loops.h"
#include "resonator/knight_capacitance.h"
#include "resonator/medhurst.h"

namespace {

using namespace tavro;

constexpr std::string_view kBegin =
    "<!-- accuracy table: made by tavro_accuracy --write docs/accuracy.md; do not edit by hand "
    "-->\n";
constexpr std::string_view kEnd = "<!-- end of accuracy table -->\n";

struct Primary {
    int32_t coilType;
    float innerInches, outerInches, heightInches, turns, wireInches;
};

struct Secondary {
    float diameterInches, heightInches, turns;
};

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Difference(double classic, double exact) {
    return Format("%+.2f %%", 100.0 * (classic / exact - 1.0));
}

class Table {
public:
    void Row(const std::string& model, const std::string& coil, const std::string& classic,
             const std::string& exact, const std::string& difference) {
        text_ << "| " << model << " | " << coil << " | " << classic << " | " << exact << " | "
              << difference << " |\n";
    }
    std::string Text() const {
        return "| classic model | coil | classic | second opinion | difference |\n"
               "|---|---|---|---|---|\n" +
               text_.str();
    }

private:
    std::ostringstream text_;
};

float ClassicLp(const Primary& p) {
    CoilInputs in;
    in.coilType = p.coilType;
    in.primaryInnerDiameter = in.enteredInnerDiameter = p.innerInches;
    in.primaryOuterDiameter = in.enteredOuterDiameter = p.outerInches;
    in.primaryHeight = in.enteredHeight = p.heightInches;
    in.primaryTurns = p.turns;
    in.primaryWireDiameter = p.wireInches;
    return inductance::PrimaryInductance(in);
}

double LoopsLp(const Primary& p) {
    return inductance::LoopsSelfInductance(
        inductance::PrimaryTurnLoops(p.innerInches, p.outerInches, p.heightInches, p.turns),
        p.wireInches / 2.0 * 2.54);
}

std::string Describe(const Primary& p) {
    char text[160];
    if (p.coilType == kSolenoid) {
        std::snprintf(text, sizeof text, "solenoid %g in across, %g in high, %g turns, wire %g in",
                      p.innerInches, p.heightInches, p.turns, p.wireInches);
    } else if (p.coilType == kFlatSpiral) {
        std::snprintf(text, sizeof text, "spiral %g to %g in, %g turns, wire %g in", p.innerInches,
                      p.outerInches, p.turns, p.wireInches);
    } else {
        const double rise = std::atan(p.heightInches / ((p.outerInches - p.innerInches) / 2.0)) *
                            180.0 / std::numbers::pi;
        std::snprintf(text, sizeof text, "cone %g to %g in, rise %.0f deg, %g turns, wire %g in",
                      p.innerInches, p.outerInches, rise, p.turns, p.wireInches);
    }
    return text;
}

std::string Describe(const Secondary& s) {
    char text[120];
    std::snprintf(text, sizeof text, "%g in across, %g in high, %g turns", s.diameterInches,
                  s.heightInches, s.turns);
    return text;
}

// The segment sum as a run forms it, dimensions turned into 32-bit cm.
double SegmentM(const Primary& p, const Secondary& s, float elevationInches,
                filament::SegmentStore& store) {
    const filament::WindingPlan secondary =
        filament::PlanSecondary(InchesToCentimetres(s.diameterInches), s.turns);
    const filament::WindingPlan primary = filament::PlanPrimary(
        InchesToCentimetres(p.innerInches), InchesToCentimetres(p.outerInches),
        InchesToCentimetres(p.heightInches), p.turns);
    filament::BuildPrimaryChain(primary, store);
    return filament::SumMutualInductanceLiteral(primary, store, secondary,
                                                InchesToCentimetres(s.heightInches), s.turns,
                                                InchesToCentimetres(elevationInches));
}

double ConeHeight(float innerInches, float outerInches, double riseDegrees) {
    return (outerInches - innerInches) / 2.0 * std::tan(riseDegrees * std::numbers::pi / 180.0);
}

std::string AccuracyTable() {
    Table table;

    const Primary primaries[] = {
        {kFlatSpiral, 6, 20, 0, 8, 0.25f},
        {kFlatSpiral, 6, 30, 0, 12, 0.25f},
        {kFlatSpiral, 10, 30, 0, 10, 0.375f},
        {kFlatSpiral, 18, 22, 0, 10, 0.1f},
        {kFlatSpiral, 4, 24, 0, 15, 0.25f},
        {kFlatSpiral, 2, 30, 0, 25, 0.25f},
        {kInvertedCone, 6, 30, static_cast<float>(ConeHeight(6, 30, 10)), 12, 0.25f},
        {kInvertedCone, 6, 30, static_cast<float>(ConeHeight(6, 30, 20)), 12, 0.25f},
        {kInvertedCone, 6, 30, static_cast<float>(ConeHeight(6, 30, 30)), 12, 0.25f},
        {kInvertedCone, 6, 30, static_cast<float>(ConeHeight(6, 30, 45)), 12, 0.25f},
        {kSolenoid, 12, 12, 4, 6, 0.25f},
        {kSolenoid, 10, 10, 5, 20, 0.125f},
    };
    for (const Primary& p : primaries) {
        const char* model = p.coilType == kSolenoid     ? "Lp, solenoid formula"
                            : p.coilType == kFlatSpiral ? "Lp, flat-spiral formula"
                                                        : "Lp, cone blend";
        const float classic = ClassicLp(p);
        const double loops = LoopsLp(p);
        table.Row(model, Describe(p), Format("%.2f uH", classic),
                  Format("%.2f uH", loops) + " (loops)", Difference(classic, loops));
    }

    const Secondary secondaries[] = {
        {6, 6, 300}, {4.5, 9, 450}, {4.5, 20, 200}, {6.5, 26, 1100}, {4, 24, 1200},
    };
    for (const Secondary& s : secondaries) {
        const float classic =
            inductance::SolenoidInductance(s.diameterInches, s.heightInches, s.turns);
        const double sheet =
            inductance::CurrentSheetInductance(s.diameterInches, s.heightInches, s.turns);
        table.Row("Ls, solenoid formula", Describe(s), Format("%.2f uH", classic),
                  Format("%.2f uH", sheet) + " (current sheet)",
                  Format("%+.1f ppm", 1e6 * (classic / sheet - 1.0)));
    }

    auto store = std::make_unique<filament::SegmentStore>();
    struct Pair {
        Primary primary;
        Secondary secondary;
        float elevationInches;
    };
    const Pair pairs[] = {
        {primaries[0], secondaries[2], 0},  {primaries[0], secondaries[2], 2},
        {primaries[0], secondaries[2], 5},  {primaries[0], secondaries[2], 10},
        {primaries[8], secondaries[3], 0},  {primaries[8], secondaries[3], 10},
        {primaries[10], secondaries[2], 0}, {primaries[10], secondaries[2], 10},
    };
    for (const Pair& pair : pairs) {
        const Primary& p = pair.primary;
        const Secondary& s = pair.secondary;
        const double segments = SegmentM(p, s, pair.elevationInches, *store);
        const double loops = inductance::LoopsMutualInductance(
            inductance::PrimaryTurnLoops(p.innerInches, p.outerInches, p.heightInches, p.turns),
            inductance::SecondaryTurnLoops(s.diameterInches, s.heightInches, s.turns,
                                           pair.elevationInches));
        table.Row(
            "M, segment sum",
            Describe(p) + " / " + Describe(s) + Format(", elevation %g in", pair.elevationInches),
            Format("%.3f uH", segments), Format("%.3f uH", loops) + " (loops)",
            Difference(segments, loops));
    }

    // The exact helix: the loops against it (whole and fractional turns), the
    // classic formula and Rosa's correction of a short, thick solenoid
    // primary, the wound secondary against the sheet, and M.
    auto helixLp = [](const Primary& p) {
        return inductance::HelixSelfInductance(
            inductance::PrimaryHelix(p.innerInches, p.outerInches, p.heightInches, p.turns),
            p.wireInches / 2.0 * 2.54);
    };
    const Primary helixPrimaries[] = {
        primaries[0],
        {kFlatSpiral, 6, 20, 0, 9.25f, 0.25f},
        {kFlatSpiral, 6, 20, 0, 14.5f, 0.25f},
        primaries[8],
        primaries[10],
        {kSolenoid, 12, 12, 4, 5.5f, 0.25f},
        {kSolenoid, 12, 12, 5.5f * 1.64f, 5.5f, 0.375f},
        {kSolenoid, 12, 12, 6 * 1.64f, 6, 0.375f},
    };
    for (const Primary& p : helixPrimaries) {
        const double loops = LoopsLp(p);
        const double helix = helixLp(p);
        table.Row("Lp, coaxial loops", Describe(p), Format("%.2f uH", loops),
                  Format("%.2f uH", helix) + " (helix)", Difference(loops, helix));
    }
    for (const float pitch : {1.64f, 0.4f}) {
        const Primary p{kSolenoid, 12, 12, 5.5f * pitch, 5.5f, 0.375f};
        const float classic = ClassicLp(p);
        const double helix = helixLp(p);
        const double rosa = inductance::RosaSolenoidInductance(p.innerInches, p.heightInches,
                                                               p.turns, p.wireInches);
        table.Row("Lp, solenoid formula", Describe(p), Format("%.2f uH", classic),
                  Format("%.2f uH", helix) + " (helix)", Difference(classic, helix));
        table.Row("Lp, Rosa's correction", Describe(p), Format("%.2f uH", rosa),
                  Format("%.2f uH", helix) + " (helix)", Difference(rosa, helix));
    }
    struct Wound {
        Secondary s;
        float wireInches;
    };
    for (const Wound& w : {Wound{secondaries[2], 0.0179f}, Wound{{4.5f, 20, 300}, 0.0179f},
                           Wound{secondaries[3], 0.0126f}}) {
        const Secondary& s = w.s;
        const float classic =
            inductance::SolenoidInductance(s.diameterInches, s.heightInches, s.turns);
        const double rosa = inductance::RosaSolenoidInductance(s.diameterInches, s.heightInches,
                                                               s.turns, w.wireInches);
        table.Row("Ls, solenoid formula",
                  Describe(s) + Format(", wire %g in", static_cast<double>(w.wireInches)),
                  Format("%.2f uH", classic), Format("%.2f uH", rosa) + " (Rosa, wound)",
                  Difference(classic, rosa));
    }
    for (const Pair& pair : {pairs[0], pairs[3], pairs[6], pairs[7]}) {
        const Primary& p = pair.primary;
        const Secondary& s = pair.secondary;
        const double loops = inductance::LoopsMutualInductance(
            inductance::PrimaryTurnLoops(p.innerInches, p.outerInches, p.heightInches, p.turns),
            inductance::SecondaryTurnLoops(s.diameterInches, s.heightInches, s.turns,
                                           pair.elevationInches));
        const double helix = inductance::HelixMutualInductance(
            inductance::PrimaryHelix(p.innerInches, p.outerInches, p.heightInches, p.turns),
            inductance::SecondaryHelix(s.diameterInches, s.heightInches, s.turns,
                                       pair.elevationInches));
        table.Row(
            "M, coaxial loops",
            Describe(p) + " / " + Describe(s) + Format(", elevation %g in", pair.elevationInches),
            Format("%.3f uH", loops), Format("%.3f uH", helix) + " (helix)",
            Difference(loops, helix));
    }

    // Close-wound secondaries of 0.02 in pitch, H/D 1 to 6.
    for (const float heightOverDiameter : {1.0f, 2.0f, 3.0f, 4.0f, 6.0f}) {
        const Secondary s{4.5f, 4.5f * heightOverDiameter, 4.5f * heightOverDiameter / 0.02f};
        const float classic = resonator::SelfCapacitance(s.heightInches, s.diameterInches);
        const double air =
            resonator::KnightSelfCapacitance(s.heightInches, s.diameterInches, s.turns, 1.0);
        table.Row("C, Medhurst", Describe(s), Format("%.2f pF", classic),
                  Format("%.2f pF", air) + " (Knight, air core)", Difference(classic, air));
    }
    for (const float permittivity : {2.5f, 4.0f}) {
        const Secondary s{4.5f, 18.0f, 900.0f};
        const float classic = resonator::SelfCapacitance(s.heightInches, s.diameterInches);
        const double former = resonator::KnightSelfCapacitance(s.heightInches, s.diameterInches,
                                                               s.turns, permittivity);
        table.Row("C, Medhurst", Describe(s), Format("%.2f pF", classic),
                  Format("%.2f pF", former) + Format(" (Knight, solid former %g)", permittivity),
                  Difference(classic, former));
    }
    return table.Text();
}

int Fail(const std::string& message) {
    std::cerr << "tavro_accuracy: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string table = AccuracyTable();
    if (argc == 1) {
        std::cout << table;
        return 0;
    }
    const std::string mode = argv[1];
    if (argc != 3 || (mode != "--check" && mode != "--write")) {
        return Fail("usage: tavro_accuracy [--check FILE | --write FILE]");
    }
    const std::string path = argv[2];
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Fail("cannot read " + path);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::size_t begin = text.find(kBegin);
    const std::size_t end = begin == std::string::npos ? begin : text.find(kEnd, begin);
    if (end == std::string::npos) {
        return Fail(path + " has no accuracy table markers");
    }
    const std::size_t from = begin + kBegin.size();
    if (mode == "--check") {
        if (text.compare(from, end - from, table) != 0) {
            return Fail(path +
                        " does not hold the current accuracy table; run "
                        "tavro_accuracy --write " +
                        path);
        }
        return 0;
    }
    text.replace(from, end - from, table);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return Fail("cannot write " + path);
    return 0;
}
