// Speed of the mutual inductance double sum, per pair term (one primary piece
// against one secondary piece: a square root and a division among a dozen
// additions and multiplications).
//
//   DividerBound/<t>     packed square roots and divisions, one of each per
//                        pair term and nothing else, on 1 and on every core:
//                        the speed that no exact form of the sum can beat
//   Literal/<case>       the scalar sum as written, one core
//   Kernel/<case>/<t>    the production kernel on t threads (1 and every core)
//   TypicalSweep         a whole 21-elevation sweep of the typical coils
//
// Counters: ns_per_pair_core is wall time x threads / pair terms. On the
// kernel rows, vs_literal is how many times faster per core than the literal
// sum and of_bound the fraction of the divider bound reached on as many
// cores. On the every-core rows, of_bound_1 compares with the one-core bound
// instead, and scaling is the share of linear scaling from the one-thread row
// of the same case. Passes run back to back, as in a sweep. A summary is
// printed after the run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "filament/constants.h"
#include "filament/elevation_sweep.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/mutual_inductance_literal.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "filament/thread_count.h"
#include "filament/winding_plan.h"

namespace {

using tavro::filament::BuildPrimaryChain;
using tavro::filament::MutualInductanceKernel;
using tavro::filament::PlanPrimary;
using tavro::filament::PlanSecondary;
using tavro::filament::SegmentStore;
using tavro::filament::WindingPlan;
using Clock = std::chrono::steady_clock;

float Cm(float inches) { return static_cast<float>(double{inches} * tavro::kCmPerInch); }

// A flat spiral primary and a solenoid secondary standing at its base.
struct Coils {
    const char* name;
    float innerInches, outerInches, primaryTurns;
    float secondaryDiameterInches, secondaryHeightInches, secondaryTurns;
};

constexpr Coils kCases[] = {
    // 400 x 8,800 pair terms
    {"small", 6.0f, 20.0f, 8.0f, 4.5f, 20.0f, 200.0f},
    // 500 x 44,000
    {"typical", 6.0f, 20.0f, 10.0f, 4.5f, 20.0f, 1000.0f},
    // 8,190 x 88,000: the largest primary the store holds
    {"large", 6.0f, 20.0f, 163.8f, 4.5f, 20.0f, 2000.0f},
};

struct Setup {
    WindingPlan primary;
    WindingPlan secondary;
    std::unique_ptr<SegmentStore> store = std::make_unique<SegmentStore>();
    float heightCm;
    float turns;
    double pairs;
};

Setup Prepare(const Coils& coils) {
    Setup s;
    s.primary = PlanPrimary(Cm(coils.innerInches), Cm(coils.outerInches), 0.0f, coils.primaryTurns);
    s.secondary = PlanSecondary(Cm(coils.secondaryDiameterInches), coils.secondaryTurns);
    BuildPrimaryChain(s.primary, *s.store);
    s.heightCm = Cm(coils.secondaryHeightInches);
    s.turns = coils.secondaryTurns;
    s.pairs = static_cast<double>(s.primary.segmentCount) * s.secondary.segmentCount;
    return s;
}

// One per processor this benchmark may run on (taskset limits it).
int32_t AllThreads() {
    return std::max(1, static_cast<int32_t>(tavro::filament::AllowedProcessors().size()));
}

// ns per pair term per core, as measured by the rows run so far.
std::map<std::string, double> gLiteral;                     // by case
std::map<std::pair<std::string, int32_t>, double> gKernel;  // by case and threads
std::map<int32_t, double> gBound;                           // by threads

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Literal(benchmark::State& state, const Coils& coils) {
    const Setup s = Prepare(coils);
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(tavro::filament::SumMutualInductanceLiteral(
            s.primary, *s.store, s.secondary, s.heightCm, s.turns, 0.0f));
        seconds += Seconds(Clock::now() - start);
    }
    const double ns = seconds * 1e9 / (s.pairs * static_cast<double>(state.iterations()));
    gLiteral[coils.name] = ns;
    state.counters["ns_per_pair_core"] = ns;
}

double Pass(MutualInductanceKernel& kernel, const Setup& s, float positionCm) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(
        kernel.Sum(s.primary, *s.store, s.secondary, s.heightCm, s.turns, positionCm));
    return Seconds(Clock::now() - start);
}

void Kernel(benchmark::State& state, const Coils& coils, int32_t threads) {
    const Setup s = Prepare(coils);
    MutualInductanceKernel kernel(threads);
    // The first pass sets up the buffers and the secondary's angles, as the
    // sweep's first pass does; every later pass reuses them.
    Pass(kernel, s, 0.0f);
    // Passes back to back, as in a sweep.
    double seconds = 0;
    float position = 0.0f;  // cm
    for (auto _ : state) {
        const double pass = Pass(kernel, s, position);
        state.SetIterationTime(pass);
        seconds += pass;
        position += 1.27f;
    }
    const auto passes = static_cast<double>(state.iterations());
    const double ns = seconds * 1e9 * threads / (s.pairs * passes);
    gKernel[{coils.name, threads}] = ns;
    state.counters["threads"] = threads;
    state.counters["ns_per_pair_core"] = ns;
    if (const auto literal = gLiteral.find(coils.name); literal != gLiteral.end()) {
        state.counters["vs_literal"] = literal->second / ns;
    }
    if (const auto bound = gBound.find(threads); bound != gBound.end()) {
        state.counters["of_bound"] = bound->second / ns;
    }
    if (threads > 1) {
        if (const auto bound = gBound.find(1); bound != gBound.end()) {
            state.counters["of_bound_1"] = bound->second / ns;
        }
        if (const auto one = gKernel.find({coils.name, 1}); one != gKernel.end()) {
            state.counters["scaling"] = one->second / ns;
        }
    }
}

#if defined(__x86_64__)
// Independent square roots and divisions of four doubles, one of each per
// pair term, twelve registers in flight so that only the divider's throughput
// counts. The empty asm makes each input look new on every round.
__attribute__((target("avx2"))) double DividerRounds(int64_t rounds) {
    constexpr int kRegisters = 12;
    __m256d squared[kRegisters], dot[kRegisters], sum[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        squared[r] = _mm256_set_pd(2.0 + r, 3.0 + r, 5.0 + r, 7.0 + r);
        dot[r] = _mm256_set1_pd(1.0 + r);
        sum[r] = _mm256_setzero_pd();
    }
    for (int64_t i = 0; i < rounds; ++i) {
        for (int r = 0; r < kRegisters; ++r) {
            asm volatile("" : "+x"(squared[r]));
            sum[r] = _mm256_add_pd(sum[r], _mm256_div_pd(dot[r], _mm256_sqrt_pd(squared[r])));
        }
    }
    __m256d total = _mm256_setzero_pd();
    for (int r = 0; r < kRegisters; ++r) {
        total = _mm256_add_pd(total, sum[r]);
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
constexpr double kPairsPerRound = 12 * 4;

// The bound on `threads` cores at once: each runs the same rounds and times
// itself. The median of those times is the per-core figure, so that a thread
// that the system happens to hold back does not count as the divider's speed.
void DividerBound(benchmark::State& state, int32_t threads) {
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    constexpr int64_t kRounds = 1 << 20;
    std::vector<double> perThread(static_cast<size_t>(threads));
    std::vector<double> medians;
    const auto timed = [&perThread](int32_t t) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(DividerRounds(kRounds));
        perThread[static_cast<size_t>(t)] = Seconds(Clock::now() - start);
    };
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> others;
        for (int32_t t = 1; t < threads; ++t) {
            others.emplace_back(timed, t);
        }
        timed(0);
        for (std::thread& other : others) {
            other.join();
        }
        state.SetIterationTime(Seconds(Clock::now() - start));
        std::nth_element(perThread.begin(), perThread.begin() + threads / 2, perThread.end());
        medians.push_back(perThread[static_cast<size_t>(threads / 2)]);
    }
    std::sort(medians.begin(), medians.end());
    const double ns =
        medians[medians.size() / 2] * 1e9 / (kPairsPerRound * static_cast<double>(kRounds));
    gBound[threads] = ns;
    state.counters["threads"] = threads;
    state.counters["ns_per_pair_core"] = ns;
}
#endif

// The typical coils over 0 to 10 inches in steps of 0.5: 21 passes, on the
// default thread count, as the program runs them.
void TypicalSweep(benchmark::State& state) {
    for (auto _ : state) {
        tavro::CoilInputs inputs{};
        inputs.coilType = tavro::kFlatSpiral;
        inputs.primaryInnerDiameter = 6.0f;
        inputs.primaryOuterDiameter = 20.0f;
        inputs.primaryTurns = 10.0f;
        inputs.secondaryDiameter = 4.5f;
        inputs.secondaryHeight = 20.0f;
        inputs.secondaryTurns = 1000.0f;
        inputs.firstElevation = 0.0f;
        inputs.lastElevation = 10.0f;
        tavro::filament::RunElevationSweep(
            inputs,
            tavro::filament::PlanElevations(inputs.firstElevation, inputs.lastElevation, 0.5f),
            [](const tavro::filament::PassGeometry&) {
                return tavro::filament::SelfInductances{27.0f, 4700.0f};
            },
            [](const tavro::CouplingRow& row) { benchmark::DoNotOptimize(row.M); },
            tavro::filament::SweepOptions{{}, nullptr});
    }
}

// One thread, two (the smallest machine the program is built for) and every
// core.
std::vector<int32_t> ThreadCounts() {
    std::vector<int32_t> counts = {1};
    if (AllThreads() > 2) counts.push_back(2);
    if (AllThreads() > 1) counts.push_back(AllThreads());
    return counts;
}

void RegisterAll() {
#if defined(__x86_64__)
    for (const int32_t threads : ThreadCounts()) {
        benchmark::RegisterBenchmark(
            ("DividerBound/" + std::to_string(threads)).c_str(),
            [threads](benchmark::State& state) { DividerBound(state, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
#endif
    for (const Coils& coils : kCases) {
        const bool large = std::string(coils.name) == "large";
        auto* literal = benchmark::RegisterBenchmark(
            (std::string("Literal/") + coils.name).c_str(),
            [&coils](benchmark::State& state) { Literal(state, coils); });
        literal->Unit(benchmark::kMillisecond)->UseRealTime();
        if (large) {
            literal->Iterations(1);
        }
        for (const int32_t threads : ThreadCounts()) {
            auto* kernel = benchmark::RegisterBenchmark(
                (std::string("Kernel/") + coils.name + "/" + std::to_string(threads)).c_str(),
                [&coils, threads](benchmark::State& state) { Kernel(state, coils, threads); });
            kernel->Unit(benchmark::kMillisecond)->UseManualTime();
            if (large) {
                kernel->Iterations(threads == 1 ? 1 : 4);
            }
        }
    }
    benchmark::RegisterBenchmark("TypicalSweep", TypicalSweep)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void PrintSummary() {
    std::printf("\nPer core and per pair term, on the same case: speed-up over the literal\n");
    std::printf("sum, share of the divider bound on as many cores (and on one), share of\n");
    std::printf("linear scaling from one thread.\n");
    for (const auto& [key, ns] : gKernel) {
        const auto& [name, threads] = key;
        std::printf("  %-8s %2d thread(s): %6.3f ns", name.c_str(), threads, ns);
        if (const auto literal = gLiteral.find(name); literal != gLiteral.end()) {
            std::printf("  vs literal %5.2fx", literal->second / ns);
        }
        if (const auto bound = gBound.find(threads); bound != gBound.end()) {
            std::printf("  of bound %5.1f %%", 100.0 * bound->second / ns);
        }
        if (threads > 1) {
            if (const auto bound = gBound.find(1); bound != gBound.end()) {
                std::printf(" (%5.1f %%)", 100.0 * bound->second / ns);
            }
            if (const auto one = gKernel.find({name, 1}); one != gKernel.end()) {
                std::printf("  scaling %5.1f %%", 100.0 * one->second / ns);
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
