// What the data views and the target search add to the typical run (10-turn
// flat spiral 6 to 20 in, 1,000-turn secondary 4.5 x 20 in, 21 elevations
// 0 to 10 in), measured in the same process against the run itself:
//
//   TypicalRun        the whole calculation, every core (the baseline)
//   ViewsText         JSON, CSV and SVG made from its results, in memory
//   ViewsFiles        the same written to disk, each whole (synced, moved)
//   TargetSearch      --target-k at the middle of the swept K range: the
//                     extra passes (counter "passes") and their time
//
//   tavro_views_bench [--benchmark_filter=...]
//
// The ratios that the closing note quotes are ViewsText / TypicalRun and
// ViewsFiles / TypicalRun.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "calculation/calculation.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "filament/target_elevations.h"
#include "filament/thread_count.h"
#include "report/csv_view.h"
#include "report/json_view.h"
#include "report/svg_plot.h"
#include "report/view_file.h"
#include "spiral_coils.h"

namespace {

using namespace tavro;

CoilInputs TypicalCoils() { return bench::SpiralCoils(10, 1000); }

const RunResults& TypicalResults() {
    static const RunResults results =
        calculation::Calculate(TypicalCoils(), RunDefaults{}, calculation::CalculationOptions{});
    return results;
}

struct ViewTexts {
    std::string json, csv, svg;
};

ViewTexts MakeViews(const RunResults& results, const TargetSearch* target) {
    const CoilInputs coils = TypicalCoils();
    const RunDefaults defaults;
    ViewTexts texts;
    std::ostringstream json, csv, svg;
    report::WriteResultsJson(json, {"bench", coils, defaults, results, target});
    report::WriteSweepCsv(csv, results.rows);
    report::WritePlotSvg(svg, coils, results, target);
    return {json.str(), csv.str(), svg.str()};
}

void TypicalRun(benchmark::State& state) {
    for (auto _ : state) {
        RunResults results = calculation::Calculate(TypicalCoils(), RunDefaults{},
                                                    calculation::CalculationOptions{});
        benchmark::DoNotOptimize(results.rows.data());
    }
}

void ViewsText(benchmark::State& state) {
    const RunResults& results = TypicalResults();
    for (auto _ : state) {
        ViewTexts texts = MakeViews(results, nullptr);
        benchmark::DoNotOptimize(texts.json.data());
    }
}

void ViewsFiles(benchmark::State& state) {
    const RunResults& results = TypicalResults();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavro-views-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        const ViewTexts texts = MakeViews(results, nullptr);
        const auto write = [&](const char* name, const std::string& text, const char* what) {
            report::ViewFile file((folder / name).string(), what);
            file.Open();
            file.Write([&](std::ostream& out) { out << text; });
            file.Commit();
        };
        write("r.json", texts.json, "the JSON results");
        write("r.csv", texts.csv, "the CSV table");
        write("r.svg", texts.svg, "the plot");
    }
    std::filesystem::remove_all(folder);
}

void TargetSearch(benchmark::State& state) {
    const RunResults& results = TypicalResults();
    float lowest = results.rows.front().K, highest = lowest;
    for (const CouplingRow& row : results.rows) {
        lowest = std::min(lowest, row.K);
        highest = std::max(highest, row.K);
    }
    const float target = (lowest + highest) / 2;
    const int32_t threads = static_cast<int32_t>(filament::AllowedProcessors().size());
    int32_t passes = 0;
    size_t crossings = 0;
    for (auto _ : state) {
        filament::ElevationProbe probe(results.dimensionsAfterSweep, results.firstPass->Lp,
                                       results.firstPass->Ls, threads);
        const tavro::TargetSearch search = filament::FindTargetElevations(
            results.rows, target, [&](float e) { return probe.At(e); });
        passes = search.extraPasses;
        crossings = search.crossings.size();
    }
    state.counters["passes"] = passes;
    state.counters["crossings"] = static_cast<double>(crossings);
    state.counters["target_K"] = target;
}

BENCHMARK(TypicalRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ViewsText)->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewsFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(TargetSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
