// Speed of the mutual inductance double sum, per pair term (one primary piece
// against one secondary piece: a square root and a division among a dozen
// additions and multiplications).
//
//   DividerBound/<bits>/<t>   packed square roots and divisions in registers
//                             of 256 and of 512 bits (each where the
//                             processor has them), one of each per pair term
//                             and nothing else, on 1 and on every core: the
//                             speed that no exact form of the sum in vectors
//                             of that width can beat; on one core also in
//                             128-bit registers, the width of the page's
//                             WebAssembly loop
//   Literal/<case>            the scalar sum as written, one core
//   Kernel/<case>/<loop>/<t>  the production kernel on t threads (1, 2 and
//                             every core) with the widest vector loop; on one
//                             thread also with each narrower vector loop
//   TypicalSweep              a whole 21-elevation sweep of the typical coils
//
// Counters: ns_per_pair_core is wall time x threads / pair terms. On the
// kernel rows, vs_literal is how many times faster per core than the literal
// sum and of_bound the fraction of the divider bound of the loop's own
// register width reached on as many cores; the rows of narrower loops also
// give of_widest, the fraction of the widest width's bound. On the rows of
// more threads, of_bound_1 compares with the one-core bound instead, and
// scaling is the share of linear scaling from the one-thread row of the same
// case and loop. Passes run back to back, as in a sweep. The processor and
// the loops it runs are printed first, a summary after the run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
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
#include "filament/lane_path.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/mutual_inductance_literal.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "filament/thread_count.h"
#include "filament/winding_plan.h"

namespace {

using tavro::filament::BuildPrimaryChain;
using tavro::filament::LanePath;
using tavro::filament::LanePathName;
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

// The vector loops this processor runs, widest first, and their registers' width.
std::vector<LanePath> VectorLoops() {
    std::vector<LanePath> loops;
    for (const LanePath loop : {LanePath::kAvx512, LanePath::kAvx2}) {
        if (tavro::filament::LanePathAvailable(loop)) loops.push_back(loop);
    }
    return loops;
}
int32_t Bits(LanePath loop) { return loop == LanePath::kAvx512 ? 512 : 256; }

// ns per pair term per core, as measured by the rows run so far.
struct KernelKey {
    std::string name;
    LanePath loop;
    int32_t threads;
    auto operator<=>(const KernelKey&) const = default;
};
std::map<std::string, double> gLiteral;                // by case
std::map<KernelKey, double> gKernel;                   // by case, loop and threads
std::map<std::pair<int32_t, int32_t>, double> gBound;  // by register bits and threads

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

void Kernel(benchmark::State& state, const Coils& coils, LanePath loop, int32_t threads) {
    const Setup s = Prepare(coils);
    MutualInductanceKernel kernel(threads, loop);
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
    gKernel[{coils.name, loop, threads}] = ns;
    state.counters["threads"] = threads;
    state.counters["ns_per_pair_core"] = ns;
    if (const auto literal = gLiteral.find(coils.name); literal != gLiteral.end()) {
        state.counters["vs_literal"] = literal->second / ns;
    }
    if (threads > 1) {
        if (const auto one = gKernel.find({coils.name, loop, 1}); one != gKernel.end()) {
            state.counters["scaling"] = one->second / ns;
        }
    }
    const std::vector<LanePath> vectorLoops = VectorLoops();
    if (loop == LanePath::kPortable || vectorLoops.empty()) {
        return;  // no register width to compare with
    }
    const int32_t bits = Bits(loop);
    if (const auto bound = gBound.find({bits, threads}); bound != gBound.end()) {
        state.counters["of_bound"] = bound->second / ns;
    }
    const int32_t widest = Bits(vectorLoops.front());
    if (widest != bits) {
        if (const auto bound = gBound.find({widest, threads}); bound != gBound.end()) {
            state.counters["of_widest"] = bound->second / ns;
        }
    }
    if (threads > 1) {
        if (const auto bound = gBound.find({bits, 1}); bound != gBound.end()) {
            state.counters["of_bound_1"] = bound->second / ns;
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

// The same with two doubles a register.
__attribute__((target("avx2"))) double DividerRounds128(int64_t rounds) {
    constexpr int kRegisters = 12;
    __m128d squared[kRegisters], dot[kRegisters], sum[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        squared[r] = _mm_set_pd(2.0 + r, 3.0 + r);
        dot[r] = _mm_set1_pd(1.0 + r);
        sum[r] = _mm_setzero_pd();
    }
    for (int64_t i = 0; i < rounds; ++i) {
        for (int r = 0; r < kRegisters; ++r) {
            asm volatile("" : "+x"(squared[r]));
            sum[r] = _mm_add_pd(sum[r], _mm_div_pd(dot[r], _mm_sqrt_pd(squared[r])));
        }
    }
    __m128d total = _mm_setzero_pd();
    for (int r = 0; r < kRegisters; ++r) {
        total = _mm_add_pd(total, sum[r]);
    }
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, total);
    return lanes[0] + lanes[1];
}

// The same with eight doubles a register. (The masked square root with every
// lane kept is the plain one; this compiler's header for the unmasked form
// trips its own uninitialised-value warning.)
__attribute__((target("avx512f"))) double DividerRounds512(int64_t rounds) {
    constexpr int kRegisters = 12;
    constexpr __mmask8 kAllLanes = 0xFF;
    __m512d squared[kRegisters], dot[kRegisters], sum[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        squared[r] = _mm512_set_pd(2.0 + r, 3.0 + r, 5.0 + r, 7.0 + r, 11.0 + r, 13.0 + r, 17.0 + r,
                                   19.0 + r);
        dot[r] = _mm512_set1_pd(1.0 + r);
        sum[r] = _mm512_setzero_pd();
    }
    for (int64_t i = 0; i < rounds; ++i) {
        for (int r = 0; r < kRegisters; ++r) {
            asm volatile("" : "+v"(squared[r]));
            sum[r] = _mm512_add_pd(
                sum[r], _mm512_div_pd(dot[r], _mm512_maskz_sqrt_pd(kAllLanes, squared[r])));
        }
    }
    __m512d total = _mm512_setzero_pd();
    for (int r = 0; r < kRegisters; ++r) {
        total = _mm512_add_pd(total, sum[r]);
    }
    alignas(64) double lanes[8];
    _mm512_store_pd(lanes, total);
    double all = 0;
    for (const double lane : lanes) all += lane;
    return all;
}

// The bound on `threads` cores at once in registers of `bits` bits: each
// runs the same rounds and times itself. The median of those times is the
// per-core figure, so that a thread that the system happens to hold back does
// not count as the divider's speed.
void DividerBound(benchmark::State& state, int32_t bits, int32_t threads) {
    constexpr int64_t kRounds = 1 << 20;
    const double pairsPerRound = 12.0 * bits / 64;
    std::vector<double> perThread(static_cast<size_t>(threads));
    std::vector<double> medians;
    const auto timed = [&perThread, bits](int32_t t) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bits == 512   ? DividerRounds512(kRounds)
                                 : bits == 128 ? DividerRounds128(kRounds)
                                               : DividerRounds(kRounds));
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
        medians[medians.size() / 2] * 1e9 / (pairsPerRound * static_cast<double>(kRounds));
    gBound[{bits, threads}] = ns;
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
    const auto bound = [](int32_t bits, int32_t threads) {
        benchmark::RegisterBenchmark(
            ("DividerBound/" + std::to_string(bits) + "/" + std::to_string(threads)).c_str(),
            [bits, threads](benchmark::State& state) { DividerBound(state, bits, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    };
    for (const LanePath loop : VectorLoops()) {
        for (const int32_t threads : ThreadCounts()) {
            bound(Bits(loop), threads);
        }
    }
    if (!VectorLoops().empty()) bound(128, 1);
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
        std::vector<LanePath> loops = VectorLoops();
        if (loops.empty()) loops.push_back(LanePath::kPortable);
        for (const LanePath loop : loops) {
            for (const int32_t threads : ThreadCounts()) {
                if (loop != loops.front() && threads > 1) continue;
                auto* kernel = benchmark::RegisterBenchmark(
                    (std::string("Kernel/") + coils.name + "/" + std::string(LanePathName(loop)) +
                     "/" + std::to_string(threads))
                        .c_str(),
                    [&coils, loop, threads](benchmark::State& state) {
                        Kernel(state, coils, loop, threads);
                    });
                kernel->Unit(benchmark::kMillisecond)->UseManualTime();
                if (large) {
                    kernel->Iterations(threads == 1 ? 1 : 4);
                }
            }
        }
    }
    benchmark::RegisterBenchmark("TypicalSweep", TypicalSweep)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The processor's name as the system gives it.
std::string ProcessorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "(not known)";
}

void PrintProcessor() {
    std::printf("Processor: %s, %d processors to use; vector loops:", ProcessorName().c_str(),
                AllThreads());
    for (const LanePath loop : VectorLoops()) {
        std::printf(" %s (%d-bit)", std::string(LanePathName(loop)).c_str(), Bits(loop));
    }
    std::printf(" and portable\n\n");
    std::fflush(stdout);
}

void PrintSummary() {
    std::printf("\nPer core and per pair term, on the same case: speed-up over the literal\n");
    std::printf("sum, share of the divider bound of the loop's register width on as many\n");
    std::printf("cores (and on one), share of linear scaling from one thread.\n");
    for (const auto& [widthAndThreads, ns] : gBound) {
        std::printf("  divider bound, %d-bit registers, %2d thread(s): %6.3f ns per pair\n",
                    widthAndThreads.first, widthAndThreads.second, ns);
    }
    for (const auto& [key, ns] : gKernel) {
        std::printf("  %-8s %-8s %2d thread(s): %6.3f ns", key.name.c_str(),
                    std::string(LanePathName(key.loop)).c_str(), key.threads, ns);
        if (const auto literal = gLiteral.find(key.name); literal != gLiteral.end()) {
            std::printf("  vs literal %5.2fx", literal->second / ns);
        }
        const int32_t bits = key.loop == LanePath::kPortable ? 0 : Bits(key.loop);
        if (const auto bound = gBound.find({bits, key.threads}); bound != gBound.end()) {
            std::printf("  of %d-bit bound %5.1f %%", bits, 100.0 * bound->second / ns);
        }
        if (key.threads > 1) {
            if (const auto bound = gBound.find({bits, 1}); bound != gBound.end()) {
                std::printf(" (%5.1f %%)", 100.0 * bound->second / ns);
            }
            if (const auto one = gKernel.find({key.name, key.loop, 1}); one != gKernel.end()) {
                std::printf("  scaling %5.1f %%", 100.0 * one->second / ns);
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    PrintProcessor();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
