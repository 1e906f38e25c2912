/*
 * Decides whether the command line asks for tuning, and works the tuning out in two steps from a
 * completed run's results.
 */
#include "driver/run_tuning.h"

namespace tavro::driver {

std::optional<calculation::TuningRequest> TuningRequestOf(const CommandLine& line) {
    // With a tank capacitance alone the request still carries a topload, with no toroid and 0 pF.
    if (!line.toroid && !line.topCapacitancePf && !line.tankCapacitanceNf) return std::nullopt;
    return calculation::TuningRequest{Topload{line.toroid, line.topCapacitancePf.value_or(0)},
                                      line.tankCapacitanceNf};
}

std::optional<TuningResults> TuneRun(const CoilInputs& entered, const RunDefaults& settings,
                                     const RunResults& results,
                                     const calculation::CalculationOptions& options,
                                     const calculation::TuningRequest& request,
                                     std::optional<float> targetK) {
    if (!results.firstPass) return std::nullopt;
    TuningResults tuning = calculation::ComputeTuning(entered, results, request);
    // Works on the tuning that ComputeTuning returned, so it has to come second.
    calculation::SweepTap(tuning, settings, options, targetK);
    return tuning;
}

}  // namespace tavro::driver
