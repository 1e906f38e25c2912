/*
 * Turns the arguments into an exit status: a usage error, the help or version text and an unusable
 * lane setting each return early; otherwise the command line's requests are folded into the
 * options and the run's own status is returned.
 */
#include "driver/program.h"

#include <ostream>
#include <variant>

#include "driver/command_line.h"
#include "driver/run_requests.h"
#include "report/run_error.h"

namespace tavro::driver {

int RunProgram(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
               std::ostream& err, RunOptions options) {
    const std::variant<CommandLine, UsageError> parsed = ParseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "tavro: " << usage->message << "\nTry 'tavro --help'.\n";
        err.flush();
        return kUsageErrorStatus;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.showHelp || line.showVersion) {
        out << (line.showHelp ? HelpText() : VersionLine());
        // Buffered text may fail only when flushed, so the stream is tested after the flush, while
        // the status can still become 1.
        if (!out.flush()) {
            report::WriteRunTimeErrorReport(err,
                                            report::RunTimeError("writing to standard output",
                                                                 "the text could not be written"));
            return 1;
        }
        return 0;
    }
    // Comes after help and version, so a bad setting does not block them.
    if (const auto problem = LaneSettingProblem(options.simdSetting)) {
        report::WriteRunTimeErrorReport(err, *problem);
        return 1;
    }
    // Without --threads, the caller's setting stays in force.
    if (line.threadsSetting) options.threadsSetting = line.threadsSetting;
    options.additions = AdditionRequestsOf(line);
    options.views = ViewRequests{line.jsonFile, line.csvFile, line.plotFile, line.plotFiringFile};
    return RunDriver(line.resultsFileName, in, out, err, options);
}

}  // namespace tavro::driver
