// What firing the coil costs beside the run it comes from (the spiral
// example: 8-turn flat spiral 6 to 20 in, 200-turn secondary 4.5 x 20 in,
// 21 elevations 0 to 10 in, a 24 x 6 in toroid and a 2.2 nF tank), in the
// same process:
//
//   SpiralRun       the whole calculation of the spiral example, every core
//                   (the baseline)
//   PairRows        the coupled pair's row at each of the tap's 21 elevations:
//                   arithmetic
//   Bang            a 15 kV bang at the tap's first elevation, to its ring-down
//                   (about 400 cycles: the budget is well under 10 ms)
//   Drive           a 300 V bridge for 100 us (about 83 cycles)
//   FiringBlock     everything --tank-voltage 15 --drive 300,100 adds to a run
//                   with the tuning: the rows, the complete transfers' target
//                   searches at the tap, the bang and the drive
//
//   tavro_firing_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include "calculation/calculation.h"
#include "calculation/firing.h"
#include "calculation/tuning.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/tuning_results.h"
#include "resonator/coupled_pair.h"
#include "resonator/firing_circuit.h"
#include "spiral_coils.h"

namespace {

using namespace tavro;

CoilInputs Spiral() { return bench::SpiralCoils(8, 200); }

struct Fixture {
    RunResults run = calculation::Calculate(Spiral(), RunDefaults{});
    TuningResults tuning = calculation::ComputeTuning(
        Spiral(), run, calculation::TuningRequest{Topload{ToroidSize{24, 6}, 0}, 2.2});
    TapAnswer answer =
        calculation::AnswerTheTank(Spiral(), tuning, nullptr, RunDefaults{}, {}, std::nullopt);
};

const Fixture& Shared() {
    static const Fixture fixture;
    return fixture;
}

// The pair at the tap's first elevation, as the firing forms it.
resonator::CoupledPair FirstPair(const FiringCircuit& c, double M) {
    return {c.LpMicrohenries, c.CpNanofarads, c.RpOhms, c.LsMicrohenries,
            c.CsPicofarads,   c.RsOhms,       M};
}

FiringResults RowsOnly() {
    return *calculation::ComputeFiring(Shared().tuning, Shared().answer, std::nullopt,
                                       calculation::FiringRequest{}, {});
}

void SpiralRun(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(calculation::Calculate(Spiral(), RunDefaults{}));
}
BENCHMARK(SpiralRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void PairRows(benchmark::State& state) {
    const FiringResults f = RowsOnly();
    for (auto _ : state) {
        for (const CouplingRow& row : Shared().answer.coupling->rows) {
            benchmark::DoNotOptimize(resonator::ModesOf(FirstPair(f.circuit, row.M)));
        }
    }
}
BENCHMARK(PairRows)->Unit(benchmark::kMicrosecond);

void Bang(benchmark::State& state) {
    const FiringResults f = RowsOnly();
    const resonator::CoupledPair pair = FirstPair(f.circuit, f.rows.front().M);
    for (auto _ : state) {
        benchmark::DoNotOptimize(resonator::SolveBang(pair, 15, QuenchRule::kFirstNotch));
    }
}
BENCHMARK(Bang)->Unit(benchmark::kMillisecond);

void Drive(benchmark::State& state) {
    const FiringResults f = RowsOnly();
    resonator::CoupledPair pair = FirstPair(f.circuit, f.rows.front().M);
    pair.RpOhms = f.circuit.conductorOhms;
    for (auto _ : state) {
        benchmark::DoNotOptimize(resonator::SolveDrive(pair, 300, 100, DriveMode::kLower));
    }
}
BENCHMARK(Drive)->Unit(benchmark::kMillisecond);

void FiringBlock(benchmark::State& state) {
    calculation::FiringRequest request;
    request.tankKilovolts = 15;
    request.drive = calculation::DriveRequest{300, 100, DriveMode::kLower};
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculation::ComputeFiring(Shared().tuning, Shared().answer,
                                                            std::nullopt, request, {}));
    }
}
BENCHMARK(FiringBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
