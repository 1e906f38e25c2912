// The resonator in place, the typical one (a 4.5 x 20 in secondary
// standing on the ground, a 24 x 6 in toroid seated on its top), on one core:
//
//   TypicalResonator   the whole calculation: the lowest mode with and
//                      without the toroid, each model doubled until it
//                      converges
//   TypicalOnAFormer   the same, the secondary wound on a former whose wall
//                      is 1/4 in of relative permittivity 3 (PVC)
//   TypicalCapacitancesOnly  the baseline: the capacitances on one assumed
//                      profile, as the block was before it took the mode
//   TypicalPrimary/P   the whole calculation with the typical raised 12 in
//                      off the floor, without (P = 0) and with (P = 1) a
//                      primary beside its base: 8 turns of 0.25 in wire,
//                      6 to 20 in across, in the plane of the base
//   TypicalModel/F     one solve of the model with the toroid at F times
//                      its coarsest panel count (counter "panels"): the
//                      cost of each step of the doubling
//   TypicalPlaced/...  the whole calculation in a room: a grounded ceiling
//                      96 in up, a grounded wall of radius 60 in, both, and
//                      both with TypicalPrimary/1's primary (raised 12 in)
//
//   tavro_in_situ_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <vector>

#include "inductance/current_sheet.h"
#include "resonator/axisymmetric_field.h"
#include "resonator/in_situ_capacitance.h"

namespace {

using namespace tavro::resonator;

constexpr double kLsMicrohenries = 30000;

InSituResonator Typical() {
    InSituResonator r;
    r.secondaryDiameterInches = 4.5;
    r.secondaryHeightInches = 20;
    r.topload = InSituTopload{24, 6, 0};
    return r;
}

void TypicalPlaced(benchmark::State& state, const InSituResonator& r) {
    std::vector<double> row =
        tavro::inductance::CurrentSheetBandShares(4.5 / 20, kInSituCurrentBands);
    for (double& band : row) band *= kLsMicrohenries;
    int32_t panels = 0;
    for (auto _ : state) {
        const tavro::InSituCapacitance c = ComputeInSituCapacitance(r, row);
        benchmark::DoNotOptimize(c);
        panels = c.panels;
    }
    state.counters["panels"] = panels;
}

void TypicalResonator(benchmark::State& state) { TypicalPlaced(state, Typical()); }
BENCHMARK(TypicalResonator)->Unit(benchmark::kMillisecond);

void TypicalOnAFormer(benchmark::State& state) {
    InSituResonator r = Typical();
    r.former = InSituFormer{0.25, 3};
    TypicalPlaced(state, r);
}
BENCHMARK(TypicalOnAFormer)->Unit(benchmark::kMillisecond);

// The typical raised 12 in off the floor, with or without a primary beside
// its base.
InSituResonator Raised(bool withPrimary) {
    InSituResonator r = Typical();
    r.groundBelowBaseInches = 12;
    if (withPrimary) {
        for (int k = 0; k < 8; ++k) r.primaryRings.push_back({6 + 14 * (k + 0.5) / 8, 0, 0.25});
    }
    return r;
}

void TypicalPrimary(benchmark::State& state) { TypicalPlaced(state, Raised(state.range(0) != 0)); }
BENCHMARK(TypicalPrimary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

InSituResonator InARoom(InSituResonator r, bool ceiling, bool wall) {
    if (ceiling) r.ceilingInches = 96;
    if (wall) r.wallRadiusInches = 60;
    return r;
}

BENCHMARK_CAPTURE(TypicalPlaced, ceiling, InARoom(Typical(), true, false))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypicalPlaced, wall, InARoom(Typical(), false, true))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypicalPlaced, room, InARoom(Typical(), true, true))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypicalPlaced, room_and_primary, InARoom(Raised(true), true, true))
    ->Unit(benchmark::kMillisecond);

// The baseline: the capacitances alone on one assumed profile, with and
// without the toroid, each doubled until it converges (the field's energy
// without the currents), as the block was before it took the mode.
void TypicalCapacitancesOnly(benchmark::State& state) {
    const std::vector<SurfaceCurve> loaded = InSituModel(Typical(), true);
    const std::vector<SurfaceCurve> alone = InSituModel(Typical(), false);
    for (auto _ : state) {
        const FieldSolution a =
            SolveConvergedField(alone, true, kInSituTolerance, kInSituPanelLimit);
        const FieldSolution b =
            SolveConvergedField(loaded, true, kInSituTolerance, kInSituPanelLimit);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(TypicalCapacitancesOnly)->Unit(benchmark::kMillisecond);

void TypicalModel(benchmark::State& state) {
    const std::vector<SurfaceCurve> curves = InSituModel(Typical(), true);
    const auto factor = static_cast<int32_t>(state.range(0));
    int32_t panels = 0;
    for (auto _ : state) {
        const FieldSolution s = SolveField(curves, true, factor);
        benchmark::DoNotOptimize(s);
        panels = s.panels;
    }
    state.counters["panels"] = panels;
}
BENCHMARK(TypicalModel)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
