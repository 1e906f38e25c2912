// The in-situ model's tables, in Markdown, for docs/in-situ.md and
// docs/accuracy.md:
//
//   convergence   the typical resonator (4.5 x 20 in, 1,000-turn secondary,
//                 24 x 6 in toroid seated on its top, ground at the base) at
//                 each panel count of the doubling: the mode's figures, their
//                 change and the time of one model on one core
//   validation    the three published secondaries whose builders measured
//                 their resonance (bare, grounded base above a ground plane)
//                 against the mode in place, the single linear profile, the
//                 report's Medhurst figure and Knight's self-capacitance
//   comparison    4.5 x 20 in and 6.5 x 26 in secondaries (1,000 turns,
//                 Ls by the report's formula) with 24 x 6 in and 30 x 8 in
//                 toroids: the isolated figures (the toroid table's formula,
//                 the exact isolated torus, Medhurst's and Knight's
//                 self-capacitance) beside the mode in place with the base
//                 0, 36 and 72 in above the ground
//
//   tavro_in_situ_tables

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "common/run_results.h"
#include "inductance/current_sheet.h"
#include "inductance/solenoid.h"
#include "resonator/axisymmetric_field.h"
#include "resonator/in_situ_capacitance.h"
#include "resonator/knight_capacitance.h"
#include "resonator/medhurst.h"
#include "resonator/toroid_table.h"
#include "resonator/unloaded_resonance.h"
#include "resonator/winding_mode.h"

namespace {

using namespace tavro;
using namespace tavro::resonator;

// Turns of the secondaries in the convergence and comparison tables; the validation coils carry
// their own counts.
constexpr double kTurns = 1000;

// Sizes stay in double here; ReportLs and Medhurst narrow them to 32-bit just before calling the
// report's formulas.
struct Secondary {
    double diameterInches;
    double heightInches;
};
struct Toroid {
    double outsideInches;
    double tubeInches;
};

// Spreads ls over the current bands. The shares depend on the coil's shape alone, as diameter over
// height (4.5 / 20 = 0.225), so scaling by ls turns them into the inductance row the mode needs.
// The band count has to be the in-situ model's own constant.
std::vector<double> Row(Secondary s, double ls) {
    std::vector<double> row =
        inductance::CurrentSheetBandShares(s.diameterInches / s.heightInches, kInSituCurrentBands);
    for (double& band : row) band *= ls;
    return row;
}

// The inputs go in as floats so that the result carries the same 32-bit rounding as the report's
// Ls.
double ReportLs(Secondary s, double turns) {
    return double{inductance::SolenoidInductance(static_cast<float>(s.diameterInches),
                                                 static_cast<float>(s.heightInches),
                                                 static_cast<float>(turns))};
}

// SelfCapacitance takes the height first, while SolenoidInductance takes the diameter first. Both
// are plain floats, so the compiler would not notice a swap.
double Medhurst(Secondary s) {
    return double{
        SelfCapacitance(static_cast<float>(s.heightInches), static_cast<float>(s.diameterInches))};
}

InSituResonator Resonator(Secondary s, Toroid t, double groundInches) {
    InSituResonator r;
    r.secondaryDiameterInches = s.diameterInches;
    r.secondaryHeightInches = s.heightInches;
    r.groundBelowBaseInches = groundInches;
    r.topload = InSituTopload{t.outsideInches, t.tubeInches, 0};
    return r;
}

// Times work by the fastest of three runs, since other load on the machine can only lengthen a
// run. The callable therefore runs three times and must bear repeating; whatever it writes through
// captured references is left from the third run.
double Seconds(auto work) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void ConvergenceTable() {
    const Secondary secondary{4.5, 20};
    const InSituResonator r = Resonator(secondary, {24, 6}, 0);
    const std::vector<double> row = Row(secondary, ReportLs(secondary, kTurns));
    const std::vector<SurfaceCurve> loaded = InSituModel(r, true);
    WindingModeParts parts;
    // Tells the mode which conductor of the loaded model is the toroid, so that its share of the
    // capacitance can be reported apart.
    parts.toploadConductor = 1;
    parts.bandInductanceRow = row;
    std::printf(
        "| panels | Fres (kHz) | change | effective C (pF) | topload's share (pF) | effective L "
        "(uH) | one model (ms) |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    double last = 0;
    // Factors 1, 2, 4, 8 and 16 of the coarsest panel count give five rows, each with twice the
    // factor of the row before.
    for (int32_t factor = 1; factor <= 16; factor *= 2) {
        WindingMode m;
        int32_t panels = 0;
        // The time covers both building the field model and finding its lowest mode. The panel
        // count and the mode come out through the captured references.
        const double seconds = Seconds([&] {
            const FieldModel model(loaded, true, factor);
            panels = static_cast<int32_t>(model.Panels().size());
            m = LowestWindingMode(model, parts);
        });
        std::printf("| %d | %.2f | ", panels, m.resonanceKilohertz);
        // The first row has no predecessor and last is still 0, so its cell stays empty instead of
        // showing a division by zero. Later rows show the step from the row above: 100 kHz
        // followed by 100.5 kHz prints +0.500 %.
        if (factor > 1) std::printf("%+.3f %%", (m.resonanceKilohertz / last - 1) * 100);
        std::printf(" | %.3f | %.3f | %.0f | %.1f |\n", m.effectiveCapacitancePf, m.toploadPf,
                    m.effectiveInductanceMicrohenries, seconds * 1e3);
        last = m.resonanceKilohertz;
    }
    // The timed runs discard their results, so one more calculation below supplies the figures to
    // print.
    const double whole = Seconds([&] { ComputeInSituCapacitance(r, row); });
    const InSituCapacitance c = ComputeInSituCapacitance(r, row);
    std::printf("\nConverged: %d panels, last change %.3f %%, whole calculation %.0f ms.\n\n",
                c.panels, c.change * 100, whole * 1e3);
}

void ValidationTable() {
    // The published sizes are metric and the models take inches: 0.58 m becomes about 22.83 in.
    constexpr double kInchesPerMetre = 1 / 0.0254;
    const struct {
        const char* name;
        double turns;
        Secondary s;
        double baseInches;
        double measuredKilohertz;
    } coils[] = {
        {"725 turns #12, 0.58 x 1.6 m, base 0.15 m up",
         725,
         {0.58 * kInchesPerMetre, 1.6 * kInchesPerMetre},
         0.15 * kInchesPerMetre,
         90.9},
        {"365 turns #12, 0.58 x 0.8 m, base 0.15 m up",
         365,
         {0.58 * kInchesPerMetre, 0.8 * kInchesPerMetre},
         0.15 * kInchesPerMetre,
         150.7},
        {"1001 turns #24, 0.2606 x 0.762 m, base 0.025 m up",
         1001,
         {0.2606 * kInchesPerMetre, 0.762 * kInchesPerMetre},
         0.025 * kInchesPerMetre,
         148.4},
    };
    std::printf(
        "| secondary (measured) | measured (kHz) | in place (kHz) | error | linear profile "
        "alone | report, Medhurst | Knight, air |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    // Signed error in percent, positive when the calculated frequency is too high: 92.0 against a
    // measured 90.9 kHz gives +1.2 %.
    const auto error = [](double f, double measured) { return (f / measured - 1) * 100; };
    for (const auto& coil : coils) {
        // No topload is set, because these coils were measured bare.
        InSituResonator r;
        r.secondaryDiameterInches = coil.s.diameterInches;
        r.secondaryHeightInches = coil.s.heightInches;
        r.groundBelowBaseInches = coil.baseInches;
        // The row's four calculated frequencies all start from this one Ls, so a wrong turn count
        // or size would shift them together.
        const double ls = ReportLs(coil.s, coil.turns);
        const InSituCapacitance c = ComputeInSituCapacitance(r, Row(coil.s, ls));
        const double medhurst = UnloadedResonantFrequency(ls, Medhurst(coil.s));
        // The final 1 is the relative permittivity of the former, which makes this the air-core
        // figure.
        const double knight = UnloadedResonantFrequency(
            ls, KnightSelfCapacitance(coil.s.heightInches, coil.s.diameterInches, coil.turns, 1));
        std::printf(
            "| %s | %.1f | %.1f | %+.1f %% | %.1f (%+.1f %%) | %.1f (%+.1f %%) | %.1f (%+.1f %%) "
            "|\n",
            coil.name, coil.measuredKilohertz, c.resonanceKilohertz,
            error(c.resonanceKilohertz, coil.measuredKilohertz), c.profileResonanceKilohertz,
            error(c.profileResonanceKilohertz, coil.measuredKilohertz), medhurst,
            error(medhurst, coil.measuredKilohertz), knight, error(knight, coil.measuredKilohertz));
    }
    // The blank line ends the Markdown table; without it the next header would be read as a
    // further row.
    std::printf("\n");
}

void ComparisonTables() {
    const ToroidTable table = ComputeToroidTable();
    // Looks a toroid up by position: rows step by 2 in from 4 in outside, columns by 1 in from a 1
    // in tube. So 24 x 6 in reads row 10, column 5, and 30 x 8 in reads row 13, column 7. The
    // casts truncate, so a size between entries, such as 25 in, would silently take the lower one,
    // and sizes below the first entry must not be passed.
    auto formula = [&](Toroid t) {
        const auto row = static_cast<size_t>((t.outsideInches - 4) / 2);
        const auto column = static_cast<size_t>(t.tubeInches - 1);
        return table.rows[row].picofarads[column];
    };
    auto ls = [](Secondary s) { return ReportLs(s, kTurns); };
    auto medhurst = [](Secondary s) { return Medhurst(s); };
    const Secondary secondaries[] = {{4.5, 20}, {6.5, 26}};
    const Toroid toroids[] = {{24, 6}, {30, 8}};

    std::printf(
        "| secondary | toroid | Ls (uH) | Medhurst (pF) | Knight, air (pF) | toroid formula (pF) "
        "| isolated torus (pF) | Fres, Medhurst + formula (kHz) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Secondary s : secondaries) {
        const double knight = KnightSelfCapacitance(s.heightInches, s.diameterInches, kTurns, 1);
        for (const Toroid t : toroids) {
            // Takes the torus curve out of the loaded model, so the isolated figure is for the
            // same shape that the in-place calculation uses.
            SurfaceCurve torus = InSituModel(Resonator(s, t, 0), true)[1];
            // Alone in its model, the torus has to be conductor 0, the index read from the
            // solution below.
            torus.conductor = 0;
            const std::vector<SurfaceCurve> alone = {torus};
            // The flag is false here, where the model over the ground passes true, leaving the
            // torus isolated. Its charge in pC is printed as pF, the two being equal at 1 V.
            const double isolated =
                SolveConvergedField(alone, false, kInSituTolerance, kInSituPanelLimit)
                    .conductors[0]
                    .chargePc;
            std::printf("| %g x %g in | %g x %g in | %.0f | %.2f | %.2f | %.2f | %.2f | %.1f |\n",
                        s.diameterInches, s.heightInches, t.outsideInches, t.tubeInches, ls(s),
                        medhurst(s), knight, formula(t), isolated,
                        UnloadedResonantFrequency(ls(s), medhurst(s) + formula(t)));
        }
    }

    std::printf(
        "\n| secondary | toroid | base above ground (in) | effective C (pF) | topload's share "
        "(pF) | effective L (uH) | Fres in place (kHz) | secondary alone (kHz) | against "
        "Medhurst + formula |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Secondary s : secondaries) {
        for (const Toroid t : toroids) {
            // The classic figure knows nothing of the ground, so one value serves as the baseline
            // for all three base heights. It equals the last column of the table above.
            const double classic = UnloadedResonantFrequency(ls(s), medhurst(s) + formula(t));
            for (const double ground : {0.0, 36.0, 72.0}) {
                const InSituCapacitance c =
                    ComputeInSituCapacitance(Resonator(s, t, ground), Row(s, ls(s)));
                // The last column is negative where the coil in place resonates below the classic
                // figure: 95 against 100 kHz prints -5.0 %.
                std::printf(
                    "| %g x %g in | %g x %g in | %g | %.2f | %.2f | %.0f | %.1f | %.1f | "
                    "%+.1f %% |\n",
                    s.diameterInches, s.heightInches, t.outsideInches, t.tubeInches, ground,
                    c.totalPf, c.toploadPf, c.inductanceMicrohenries, c.resonanceKilohertz,
                    c.aloneResonanceKilohertz, (c.resonanceKilohertz / classic - 1) * 100);
            }
        }
    }
}

}  // namespace

// The tables share no state and go to standard output one after another, so a call can be left out
// or moved without changing the figures of the others.
int main() {
    ConvergenceTable();
    ValidationTable();
    ComparisonTables();
    return 0;
}
