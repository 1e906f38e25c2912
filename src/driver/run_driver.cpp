#include "driver/run_driver.h"

#include <istream>
#include <new>
#include <ostream>

#include "common/coil_inputs.h"
#include "common/run_results.h"
#include "driver/calculation.h"
#include "driver/dialogue.h"
#include "driver/results_report.h"
#include "driver/run_defaults.h"
#include "driver/run_records.h"
#include "driver/run_views.h"
#include "driver/second_opinion.h"
#include "driver/second_opinion_records.h"
#include "filament/target_records.h"
#include "filament/thread_count.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/results_file.h"
#include "report/run_error.h"

namespace tavro::driver {
namespace {

// TAVRO_THREADS: a whole number of threads; anything else (or nothing) means
// the default. TAVRO_BIND=0: threads not kept on one processor each.
filament::ThreadSetting ThreadSettingOf(const RunEnvironment& environment) {
    filament::ThreadSetting setting;
    if (environment.threadsSetting) {
        setting.count = filament::ParseThreadCount(*environment.threadsSetting).value_or(0);
    }
    setting.bind = filament::ParseBindSetting(environment.bindSetting);
    return setting;
}

}  // namespace

int RunDriver(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
              std::ostream& err, const RunEnvironment& environment) {
    report::Console console(out);
    report::ConsoleReader reader(in, console);
    report::ResultsFile file(
        arguments.empty() ? std::nullopt : std::optional<std::string>(arguments.front()), console,
        reader);
    report::Outputs both{console, file};

    try {
        RunDefaults defaults;
        LoadRunDefaults(defaults, console);

        // The views asked for keep every row; so does an observer of the
        // whole results (the page makes all three views from them).
        const ViewRequests& views = environment.views;
        const bool all = static_cast<bool>(environment.resultsObserver);
        const KeptRows kept{all || views.jsonFile, all || views.csvFile, all || views.plotFile,
                            views.targetK.has_value(), environment.secondOpinion};
        const CoilInputs inputs = AskCoilInputs(reader, console, defaults.elevationStep, kept);

        WriteFileNameAdvice(console);
        WriteBanner(file);
        WriteCalculationNotice(console);
        WritePrimaryTitle(both, inputs.coilType);

        // The report's first-pass blocks and rows are written as the sweep
        // finds them; what follows the sweep once it is done.
        ResultsReport report(both);
        const CalculationOptions options{ThreadSettingOf(environment),
                                         environment.errorIsTerminal ? &err : nullptr,
                                         environment.sweepObserver, kept.Any(), &err};
        const RunResults results = Calculate(inputs, defaults, options, &report);
        // Console only, after the M/K table.
        const std::optional<TargetSearch> target =
            SearchTarget(environment.views, results, options.threads);
        if (target) filament::WriteTargetSearch(console, *target);
        report.AfterSweep(results);
        // Console only, after the report's last block; and in the JSON.
        const std::optional<SecondOpinion> opinion =
            environment.secondOpinion
                ? SecondOpinionOf(inputs, results, environment.formerPermittivity)
                : std::nullopt;
        if (environment.secondOpinion) {
            opinion ? WriteSecondOpinion(console, *opinion) : WriteNoSecondOpinion(console);
        }
        if (environment.resultsObserver) {
            environment.resultsObserver(inputs, defaults, results,
                                        environment.secondOpinion ? &opinion : nullptr);
        }

        // Every record on disk before the run says it is complete; the file
        // takes its name only once the console, too, has all its text.
        file.Close();
        WriteClosingMessage(console);
        console.WriteStop();
        file.Commit();
        // Views of the completed run, once its results file is in place.
        WriteViews(environment.views, inputs, defaults, results, target ? &*target : nullptr,
                   environment.secondOpinion ? &opinion : nullptr);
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
