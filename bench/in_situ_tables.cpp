// The in-situ model's two tables, in Markdown, for the README:
//
//   convergence   the typical resonator (4.5 x 20 in secondary, 24 x 6 in
//                 toroid seated on its top, ground at the base) at each
//                 panel count of the doubling: the capacitances, their
//                 change and the time of one solve on one core
//   comparison    4.5 x 20 in and 6.5 x 26 in secondaries (1,000 turns,
//                 Ls by the report's formula) with 24 x 6 in and 30 x 8 in
//                 toroids: the isolated figures (the toroid table's formula,
//                 the exact isolated torus, Medhurst's and Knight's
//                 self-capacitance) beside the in-situ ones with the base
//                 0, 36 and 72 in above the ground
//
//   tavro_in_situ_tables

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "common/run_results.h"
#include "inductance/solenoid.h"
#include "resonator/axisymmetric_field.h"
#include "resonator/in_situ_capacitance.h"
#include "resonator/knight_capacitance.h"
#include "resonator/medhurst.h"
#include "resonator/toroid_table.h"
#include "resonator/unloaded_resonance.h"

namespace {

using namespace tavro;
using namespace tavro::resonator;

// Used only by the comparison, for Ls and for Knight's formula; the in-situ model itself is given
// dimensions and no turn count.
constexpr double kTurns = 1000;

struct Secondary {
    double diameterInches;
    double heightInches;
};
struct Toroid {
    double outsideInches;
    double tubeInches;
};

// All lengths are in inches. groundInches is the gap from the ground up to the secondary's base,
// so 0 stands the coil on the ground.
InSituResonator Resonator(Secondary s, Toroid t, double groundInches) {
    InSituResonator r;
    r.secondaryDiameterInches = s.diameterInches;
    r.secondaryHeightInches = s.heightInches;
    r.groundBelowBaseInches = groundInches;
    r.topload = InSituTopload{t.outsideInches, t.tubeInches, 0};
    return r;
}

// Runs work three times and returns the shortest wall time in seconds, since interruptions by the
// system can only lengthen a run. The work must therefore be repeatable, and whatever it assigns
// is left from its third run.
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
    const InSituResonator r = Resonator({4.5, 20}, {24, 6}, 0);
    const std::vector<SurfaceCurve> loaded = InSituModel(r, true);
    const std::vector<SurfaceCurve> alone = InSituModel(r, false);
    std::printf(
        "| panels | topload (pF) | secondary (pF) | total (pF) | change | secondary alone (pF) "
        "| change | one solve (ms) |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    double lastTotal = 0;
    double lastAlone = 0;
    // The factors are 1, 2, 4, 8 and 16, which gives five rows, each with twice the factor of the
    // row before.
    for (int32_t factor = 1; factor <= 16; factor *= 2) {
        FieldSolution s;
        // The lambda stores its solution in s, so the figures below come from the last of the
        // timed solves. Only the model with the toroid is timed; the bare secondary is solved
        // outside the clock.
        const double seconds = Seconds([&] { s = SolveField(loaded, true, factor); });
        // With the toroid in the model, conductor 0 is the winding and conductor 1 the topload.
        // The charge weighted by potential is printed directly as picofarads.
        const double top = s.conductors[1].chargeTimesPotentialPc;
        const double winding = s.conductors[0].chargeTimesPotentialPc;
        const double bare = SolveField(alone, true, factor).conductors[0].chargeTimesPotentialPc;
        const double total = top + winding;
        std::printf("| %d | %.3f | %.3f | %.3f | ", s.panels, top, winding, total);
        // The first row has no predecessor, so its two change cells stay blank and the zero
        // starting values are never divided by. The blank cells keep the row at eight columns.
        if (factor > 1) {
            std::printf("%+.3f %% | %.3f | %+.3f %% | ", (total / lastTotal - 1) * 100, bare,
                        (bare / lastAlone - 1) * 100);
        } else {
            std::printf(" | %.3f |  | ", bare);
        }
        std::printf("%.1f |\n", seconds * 1e3);
        lastTotal = total;
        lastAlone = bare;
    }
    // The timed runs discard their results, so the calculation is done once more below to get the
    // figures to print.
    double whole = Seconds([&] { ComputeInSituCapacitance(r, 1e4); });
    const InSituCapacitance c = ComputeInSituCapacitance(r, 1e4);
    std::printf("\nConverged: %d panels, last change %.3f %%, whole calculation %.0f ms.\n\n",
                c.panels, c.change * 100, whole * 1e3);
}

void ComparisonTables() {
    const ToroidTable table = ComputeToroidTable();
    // Looks the toroid up by size: rows start at 4 in outside and go up by 2 in, columns start at
    // a 1 in tube and go up by 1 in. 24 x 6 in gives row 10, column 5, and 30 x 8 in gives row 13,
    // column 7. The casts drop fractions and nothing checks the range, so a new toroid must be a
    // size that the table holds.
    auto formula = [&](Toroid t) {
        const auto row = static_cast<size_t>((t.outsideInches - 4) / 2);
        const auto column = static_cast<size_t>(t.tubeInches - 1);
        return table.rows[row].picofarads[column];
    };
    // The inputs are narrowed to 32 bits before the formula sees them, and its result is widened
    // again for the arithmetic here.
    auto ls = [](Secondary s) {
        return double{inductance::SolenoidInductance(static_cast<float>(s.diameterInches),
                                                     static_cast<float>(s.heightInches),
                                                     static_cast<float>(kTurns))};
    };
    // This formula takes the height first and the diameter second, the reverse of the inductance
    // formula above.
    auto medhurst = [](Secondary s) {
        return double{SelfCapacitance(static_cast<float>(s.heightInches),
                                      static_cast<float>(s.diameterInches))};
    };
    const Secondary secondaries[] = {{4.5, 20}, {6.5, 26}};
    const Toroid toroids[] = {{24, 6}, {30, 8}};

    std::printf(
        "| secondary | toroid | Ls (uH) | Medhurst (pF) | Knight, air (pF) | toroid formula (pF) "
        "| isolated torus (pF) | Fres, Medhurst + formula (kHz) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Secondary s : secondaries) {
        // Does not depend on the toroid, so one value serves both rows of this secondary. The
        // final 1 is the relative permittivity of air.
        const double knight = KnightSelfCapacitance(s.heightInches, s.diameterInches, kTurns, 1);
        for (const Toroid t : toroids) {
            // Builds the full model only to take the torus's curve out of it, at index 1; the
            // secondary's curve is dropped.
            SurfaceCurve torus = InSituModel(Resonator(s, t, 0), true)[1];
            // The torus was conductor 1 in the full model. Alone it has to be conductor 0, which
            // is where its charge is read below.
            torus.conductor = 0;
            const std::vector<SurfaceCurve> alone = {torus};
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
        "\n| secondary | toroid | base above ground (in) | topload in place (pF) "
        "| secondary in place (pF) | total (pF) | secondary alone (pF) | toroid adds (pF) "
        "| Fres in place (kHz) | against Medhurst + formula |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Secondary s : secondaries) {
        for (const Toroid t : toroids) {
            // The isolated figures know nothing of the ground, so one reference frequency serves
            // all three base heights.
            const double classic = UnloadedResonantFrequency(ls(s), medhurst(s) + formula(t));
            for (const double ground : {0.0, 36.0, 72.0}) {
                const InSituCapacitance c =
                    ComputeInSituCapacitance(Resonator(s, t, ground), ls(s));
                // What the toroid adds is the total less the bare secondary, not the topload's own
                // share, because the winding's share also changes once the toroid is there. The
                // last column is the frequency's departure from the classic one: at equal Ls, 10 %
                // more capacitance gives 1/sqrt(1.1) = 0.953, printed as -4.7 %.
                std::printf(
                    "| %g x %g in | %g x %g in | %g | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | "
                    "%+.1f %% |\n",
                    s.diameterInches, s.heightInches, t.outsideInches, t.tubeInches, ground,
                    c.toploadPf, c.secondaryPf, c.totalPf, c.secondaryAlonePf,
                    c.totalPf - c.secondaryAlonePf, c.resonanceKilohertz,
                    (c.resonanceKilohertz / classic - 1) * 100);
            }
        }
    }
}

}  // namespace

int main() {
    ConvergenceTable();
    ComparisonTables();
    return 0;
}
