// The cost of the exact helix in the second opinion, on one core, for the
// three examples (their whole sweeps):
//
//   SecondOpinion/E/0   the second opinion as before the helix: the loops,
//                       Knight's formula and Rosa's corrections (E: 0
//                       solenoid, 1 spiral, 2 cone)
//   SecondOpinion/E/1   with the helix, as a run computes it within its
//                       budget (counters: the helix's rows, the kernel
//                       evaluations counted, ns per evaluation)
//   HelixRow/E          one row's M by the helix at elevation 0
//
//   tavro_helix_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <vector>

#include "calculation/second_opinion.h"
#include "common/coil_inputs.h"
#include "inductance/helix_neumann.h"

namespace {

using namespace tavro;

struct Example {
    CoilInputs entered;
    float first, last, step;
};

Example ExampleOf(int64_t which) {
    Example e{};
    CoilInputs& c = e.entered;
    auto primary = [&](int32_t type, float inner, float outer, float height, float turns) {
        c.coilType = type;
        c.primaryInnerDiameter = c.enteredInnerDiameter = inner;
        c.primaryOuterDiameter = c.enteredOuterDiameter = outer;
        c.primaryHeight = c.enteredHeight = height;
        c.primaryTurns = turns;
        c.primaryWireDiameter = 0.25f;
    };
    auto secondary = [&](float diameter, float height, float turns, float wire) {
        c.secondaryDiameter = diameter;
        c.secondaryHeight = height;
        c.secondaryTurns = turns;
        c.secondaryWireDiameter = wire;
    };
    if (which == 0) {  // examples/solenoid.answers with examples/tavro.ini
        primary(kSolenoid, 12, 12, 4, 6);
        secondary(4.5f, 20, 300, 0.0179f);
        e.first = 4, e.last = -2, e.step = -1;
    } else if (which == 1) {  // examples/spiral.answers
        primary(kFlatSpiral, 6, 20, 0, 8);
        secondary(4.5f, 20, 200, 0.0179f);
        e.first = 0, e.last = 10, e.step = 0.5f;
    } else {  // examples/cone.answers
        primary(kInvertedCone, 6, 30, 12, 6);
        secondary(6.5f, 26, 1100, 0.0126f);
        e.first = -2, e.last = 2, e.step = 0.5f;
    }
    return e;
}

std::vector<CouplingRow> Rows(const Example& e) {
    std::vector<CouplingRow> rows;
    const auto count = static_cast<int32_t>((e.last - e.first) / e.step + 1.5f);
    for (int32_t i = 0; i < count; ++i) {
        rows.push_back({e.first + e.step * static_cast<float>(i), 1.0, 0.1f});
    }
    return rows;
}

void SecondOpinion(benchmark::State& state) {
    const Example e = ExampleOf(state.range(0));
    FirstPassResults firstPass;
    firstPass.Lp = 20.0f;
    firstPass.Ls = 1000.0f;
    firstPass.secondary.selfCapacitancePf = 8.0f;
    const std::vector<CouplingRow> rows = Rows(e);
    tavro::SecondOpinion last;
    for (auto _ : state) {
        last = calculation::ComputeSecondOpinion(
            e.entered, firstPass, rows, 1.0,
            state.range(1) != 0 ? calculation::kHelixWorkBudget : 0.0);
        benchmark::DoNotOptimize(last);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["helix_rows"] = last.helixRows;
    if (state.range(1) != 0) {
        // Shown with the unit "s": nanoseconds per kernel evaluation.
        state.counters["evaluations"] = last.helixWork;
        state.counters["ns_per_evaluation"] = benchmark::Counter(
            last.helixWork * 1e-9,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(SecondOpinion)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void HelixRow(benchmark::State& state) {
    const CoilInputs c = ExampleOf(state.range(0)).entered;
    const inductance::HelixWinding primary = inductance::PrimaryHelix(
        c.enteredInnerDiameter, c.enteredOuterDiameter, c.enteredHeight, c.primaryTurns);
    const inductance::HelixWinding secondary =
        inductance::SecondaryHelix(c.secondaryDiameter, c.secondaryHeight, c.secondaryTurns, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(inductance::HelixMutualInductance(primary, secondary));
    }
}
BENCHMARK(HelixRow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
