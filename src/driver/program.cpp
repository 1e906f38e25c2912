#include "driver/program.h"

#include <ostream>
#include <variant>
#include <vector>

#include "driver/command_line.h"
#include "report/run_error.h"

namespace tavro::driver {

int RunProgram(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
               std::ostream& err, RunEnvironment environment) {
    const std::variant<CommandLine, UsageError> parsed = ParseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "tavro: " << usage->message << "\nTry 'tavro --help'.\n";
        err.flush();
        return kUsageErrorStatus;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.showHelp || line.showVersion) {
        out << (line.showHelp ? HelpText() : VersionLine());
        if (!out.flush()) {
            report::WriteRunTimeErrorReport(err,
                                            report::RunTimeError("writing to standard output",
                                                                 "the text could not be written"));
            return 1;
        }
        return 0;
    }
    if (line.threadsSetting) environment.threadsSetting = line.threadsSetting;
    environment.secondOpinion = line.secondOpinion;
    environment.formerPermittivity = line.formerPermittivity;
    environment.views = ViewRequests{line.jsonFile, line.csvFile, line.plotFile, line.targetK};
    std::vector<std::string> operands;
    if (line.resultsFileName) operands.push_back(*line.resultsFileName);
    return RunDriver(operands, in, out, err, environment);
}

}  // namespace tavro::driver
