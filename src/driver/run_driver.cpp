#include "driver/run_driver.h"

#include <istream>
#include <new>
#include <ostream>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/run_additions.h"
#include "common/coil_inputs.h"
#include "common/run_additions.h"
#include "common/run_results.h"
#include "driver/defaults_file.h"
#include "driver/dialogue.h"
#include "driver/run_views.h"
#include "filament/thread_count.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/results_file.h"
#include "report/results_report.h"
#include "report/run_end_records.h"
#include "report/run_error.h"
#include "report/run_records.h"

namespace tavro::driver {
namespace {

// TAVRO_THREADS: a whole number of threads; anything else (or nothing) means
// the default. TAVRO_BIND=0: threads not kept on one processor each.
// TAVRO_SIMD: the loop, once LaneSettingProblem has found none.
filament::ThreadSetting ThreadSettingOf(const RunOptions& options) {
    filament::ThreadSetting setting;
    if (options.threadsSetting) {
        setting.count = filament::ParseThreadCount(*options.threadsSetting).value_or(0);
    }
    setting.bind = filament::ParseBindSetting(options.bindSetting);
    if (options.simdSetting) setting.lanes = filament::ParseLanePath(*options.simdSetting);
    return setting;
}

}  // namespace

std::optional<report::RunTimeError> LaneSettingProblem(const std::optional<std::string>& setting,
                                                       bool (*runs)(filament::LanePath)) {
    if (!setting || setting->empty()) return std::nullopt;
    constexpr filament::LanePath kChoices[] = {
        filament::LanePath::kAvx512, filament::LanePath::kAvx2, filament::LanePath::kPortable};
    const auto named = filament::ParseLanePath(*setting);
    if (named && runs(*named)) return std::nullopt;
    std::string reason = "TAVRO_SIMD=" + *setting;
    std::string choices;
    for (const filament::LanePath path : kChoices) {
        if (!named || runs(path)) {
            choices += std::string(choices.empty() ? "" : ", ") +
                       std::string(filament::LanePathName(path));
        }
    }
    if (named) {
        reason += ": this processor cannot run it; it runs " + choices;
    } else {
        reason += " names no loop; the loops are " + choices;
    }
    return report::RunTimeError("choosing the sum's vector loop", reason);
}

int RunDriver(const std::optional<std::string>& resultsFileName, std::istream& in,
              std::ostream& out, std::ostream& err, const RunOptions& options) {
    report::Console console(out);
    report::ConsoleReader reader(in, console);
    ViewFiles views(options.views);
    report::ResultsFile file(resultsFileName, console, reader, views.Names());
    report::Outputs both{console, file};

    try {
        RunDefaults defaults;
        LoadRunDefaults(defaults, console);

        // The views and the additions asked for keep every row.
        const KeptRows kept = KeptRowsOf(options.views, options.additions);
        const CoilInputs inputs = AskCoilInputs(reader, console, defaults.elevationStep, kept);

        report::WriteFileNameAdvice(console);
        report::WriteBanner(file);
        // A view's name that cannot be written fails now, before any work.
        views.Open();
        report::WriteCalculationNotice(console);
        report::WritePrimaryTitle(both, inputs.coilType);

        // The report's first-pass blocks and rows are written as the sweep
        // finds them; what follows the sweep once it is done.
        report::ResultsReport report(both);
        const calculation::CalculationOptions calculationOptions{
            ThreadSettingOf(options), options.errorIsTerminal ? &err : nullptr,
            options.sweepObserver, kept.Any(), &err};
        const RunResults results =
            calculation::Calculate(inputs, defaults, calculationOptions, &report);
        // The additions asked for, then what follows the sweep in the report.
        const RunAdditions additions = calculation::ComputeAdditions(
            inputs, defaults, results, calculationOptions, options.additions);
        report::WriteRunEnd(report, console, err, inputs.coilType, results, additions);

        // Every record and every view on disk, whole, before the run says it
        // is complete; the files take their names, all of them together, only
        // once the console, too, has all its text.
        file.Close();
        views.Write(inputs, defaults, results, additions);
        report::WriteClosingMessage(console);
        console.WriteStop();
        std::vector<const report::ReplacingFile*> files = {&file.File()};
        views.AddTo(files);
        const report::CommitLock lock(files, &err);
        file.Commit();
        views.Commit();
        return 0;
    } catch (const report::RunTimeError& error) {
        console.Flush();
        report::WriteRunTimeErrorReport(err, error);
        return 1;
    } catch (const std::bad_alloc&) {
        // A secondary of very many turns needs memory in proportion.
        console.Flush();
        report::WriteRunTimeErrorReport(
            err, report::RunTimeError("allocating memory for the calculation",
                                      "not enough memory for coils of this many turns"));
        return 1;
    }
}

}  // namespace tavro::driver
