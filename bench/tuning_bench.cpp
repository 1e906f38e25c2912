// What tuning costs beside the run it comes from (the examples' coils; the
// spiral's run: 8-turn flat spiral 6 to 20 in, 200-turn secondary 4.5 x 20 in,
// 21 elevations 0 to 10 in), in the same process:
//
//   SpiralRun          the whole calculation of the spiral example, every core
//                      (the baseline)
//   ClassicTapSearch   the tap by the report's formula: 1,024 samples and the
//                      halving (the budget: under 1 ms)
//   LoopsTapSearch     the tap by coaxial loops, about two samples a turn
//   WholeTuning        topload (formula and exact), resonance, both taps,
//                      warnings
//   TuningBlock        WholeTuning and the sweep of the tapped primary with its
//                      target search (K 0.12): everything a run with
//                      --toroid, --tank-capacitance and --target-k adds to
//                      the plain run (compare with SpiralRun)
//   ExactTorus         the toroidal-harmonic series alone, for a 24 x 6 in
//                      toroid and one whose hole is nearly closed
//
//   tavro_tuning_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

#include "calculation/calculation.h"
#include "calculation/tuning.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/tuning_results.h"
#include "inductance/primary_tap.h"
#include "resonator/toroid_capacitance.h"

namespace {

using namespace tavro;

CoilInputs Coil(int32_t type, float inner, float outer, float height, float turns,
                float secondaryDiameter, float secondaryHeight, float secondaryTurns,
                float secondaryWire, float first, float last) {
    CoilInputs c{};
    c.coilType = type;
    c.primaryInnerDiameter = c.enteredInnerDiameter = inner;
    c.primaryOuterDiameter = c.enteredOuterDiameter = outer;
    c.primaryHeight = c.enteredHeight = height;
    c.primaryTurns = turns;
    c.primaryWireDiameter = 0.25f;
    c.secondaryDiameter = secondaryDiameter;
    c.secondaryHeight = secondaryHeight;
    c.secondaryTurns = secondaryTurns;
    c.secondaryWireDiameter = secondaryWire;
    c.firstElevation = first;
    c.lastElevation = last;
    return c;
}

// The examples, by the benchmark's argument: 0 spiral, 1 cone, 2 solenoid.
CoilInputs Example(int64_t which) {
    switch (which) {
        case 1:
            return Coil(kInvertedCone, 8, 30, 6, 12, 6.5f, 26, 1100, 0.0126f, -2, 2);
        case 2:
            return Coil(kSolenoid, 12, 12, 4, 6, 4.5f, 20, 300, 0.0179f, 4, -2);
        default:
            return Coil(kFlatSpiral, 6, 20, 0, 8, 4.5f, 20, 200, 0.0179f, 0, 10);
    }
}

// A tap two thirds of the way along the winding.
double TargetLp(const CoilInputs& answers) {
    return calculation::TappedPrimaryInductance(answers, answers.primaryTurns * 2.0f / 3.0f);
}

void SpiralRun(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculation::Calculate(Example(0), RunDefaults{}));
    }
}
BENCHMARK(SpiralRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void ClassicTapSearch(benchmark::State& state) {
    const CoilInputs answers = Example(state.range(0));
    const double target = TargetLp(answers);
    const float shortest = calculation::ShortestTap(answers);
    const std::function<double(float)> classic = [&](float turns) {
        return double{calculation::TappedPrimaryInductance(answers, turns)};
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inductance::FindTap(classic, target, shortest, answers.primaryTurns, 1024));
    }
}
BENCHMARK(ClassicTapSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void LoopsTapSearch(benchmark::State& state) {
    const CoilInputs answers = Example(state.range(0));
    const double target = TargetLp(answers);
    const float shortest = calculation::ShortestTap(answers);
    const std::function<double(float)> loops = [&](float turns) {
        return inductance::LoopsPrimaryInductance(inductance::TappedPrimary(answers, turns));
    };
    const auto samples = static_cast<int32_t>(2 * answers.primaryTurns);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inductance::FindTap(loops, target, shortest, answers.primaryTurns, samples));
    }
}
BENCHMARK(LoopsTapSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void WholeTuning(benchmark::State& state) {
    const CoilInputs answers = Example(state.range(0));
    RunResults first;
    first.firstPass = calculation::ComputeFirstPass(answers);
    first.dimensionsAfterSweep = first.firstPass->dimensions;
    const double Fres = calculation::ComputeTuning(
                            answers, first, calculation::TuningRequest{{ToroidSize{24, 6}, 0}, 1})
                            .resonance.Fres;
    const double omega = Fres * 6283.185;
    const double tankNf = 1e15 / (omega * omega * TargetLp(answers));
    const calculation::TuningRequest request{Topload{ToroidSize{24, 6}, 0}, tankNf};
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculation::ComputeTuning(answers, first, request));
    }
}
BENCHMARK(WholeTuning)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void TuningBlock(benchmark::State& state) {
    const CoilInputs answers = Example(0);
    const RunDefaults settings{};
    const RunResults run = calculation::Calculate(answers, settings);
    const calculation::TuningRequest request{Topload{ToroidSize{24, 6}, 0}, 2.2};
    for (auto _ : state) {
        const TuningResults tuning = calculation::ComputeTuning(answers, run, request);
        benchmark::DoNotOptimize(
            calculation::AnswerTheTank(answers, tuning, nullptr, settings, {}, 0.12f));
    }
}
BENCHMARK(TuningBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExactTorus(benchmark::State& state) {
    const double circle = state.range(0) == 0 ? 6.0 : 12.0 - 1e-6;  // R / a - 1 = 1.7e-7
    for (auto _ : state) {
        benchmark::DoNotOptimize(resonator::IsolatedTorusCapacitance(24.0, circle));
    }
}
BENCHMARK(ExactTorus)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
