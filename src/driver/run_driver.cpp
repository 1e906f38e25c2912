#include "driver/run_driver.h"

#include <istream>
#include <new>
#include <ostream>

#include "common/coil_inputs.h"
#include "driver/calculation.h"
#include "driver/dialogue.h"
#include "driver/run_defaults.h"
#include "driver/run_records.h"
#include "filament/elevation_sweep.h"
#include "filament/sweep_records.h"
#include "filament/thread_count.h"
#include "filament/wire_length.h"
#include "inductance/inductance_records.h"
#include "inductance/primary_inductance.h"
#include "inductance/solenoid.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/results_file.h"
#include "report/run_error.h"
#include "resonator/dc_resistance.h"
#include "resonator/figure_of_merit.h"
#include "resonator/medhurst.h"
#include "resonator/operating_table.h"
#include "resonator/secondary_records.h"
#include "resonator/toroid_table.h"

namespace tavro::driver {
namespace {

constexpr std::string_view kNoPassNote =
    " No elevation was swept, so Lp and Ls are unknown: asterisks mark what depends on them.";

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
        const std::array<double, 8> Ctoroid = FillCtoroid(defaults.maxTopCapacitance);

        CoilInputs inputs = AskCoilInputs(reader, console, defaults.elevationStep);

        WriteFileNameAdvice(console);
        WriteBanner(file);
        WriteCalculationNotice(console);
        WritePrimaryTitle(both, inputs.coilType);

        // What the first pass of the sweep finds stays fixed for the rest of
        // the run; a sweep without a pass leaves it all at zero.
        bool swept = false;
        float Lp = 0;
        float Ls = 0;
        SecondaryCharacteristics secondary;
        auto firstPass = [&](const filament::FirstPassLengths& lengths) {
            swept = true;
            filament::WriteGeometryEcho(both, inputs);
            Lp = inductance::PrimaryInductance(inputs, console);
            inductance::WriteLpRecords(both, Lp);
            Ls = inductance::SolenoidInductance(inputs.secondaryDiameter, inputs.secondaryHeight,
                                                inputs.secondaryTurns, console);
            inductance::WriteLsRecord(both, Ls);
            secondary.figureOfMerit = resonator::FigureOfMerit(Ls, Lp);
            resonator::WriteFigureOfMerit(both, secondary.figureOfMerit);
            const float primaryFeet = filament::CentimetresToFeet(lengths.primaryWireLengthCm);
            const float secondaryFeet = filament::CentimetresToFeet(lengths.secondaryWireLengthCm);
            filament::WriteWireLengths(both, primaryFeet, secondaryFeet);
            const resonator::DcResistanceResult dc =
                resonator::DcResistance(inputs.secondaryWireDiameter, secondaryFeet);
            secondary.gauge = dc.gauge;
            secondary.gaugeDiameterInches = dc.gaugeDiameterInches;
            secondary.ohmsPer1000Ft = dc.ohmsPer1000Ft;
            secondary.dcResistanceOhms = dc.ohms;
            resonator::WriteDcResistance(both, dc.ohms);
            secondary.selfCapacitancePf =
                resonator::SelfCapacitance(inputs.secondaryHeight, inputs.secondaryDiameter);
            resonator::WriteSelfCapacitance(both, secondary.selfCapacitancePf);
            return filament::SelfInductances{Lp, Ls};
        };
        const filament::SweepOptions options{ThreadSettingOf(environment),
                                             environment.errorIsTerminal ? &err : nullptr};
        filament::RunElevationSweep(inputs, defaults.elevationStep, both, firstPass, options);
        if (!swept) both.undefinedNote = kNoPassNote;

        resonator::ComputeOperatingTable(
            resonator::OperatingInputs{Ls, Lp, secondary, inputs.secondaryHeight,
                                       inputs.secondaryDiameter, inputs.secondaryWireDiameter,
                                       inputs.secondaryTurns, Ctoroid, defaults.lambdaSwitch},
            both);
        if (resonator::ToroidTableEnabled(defaults.toroidTableSwitch)) {
            resonator::WriteToroidTable(file);
        }
        // Every record on disk before the run says it is complete; the file
        // takes its name only once the console, too, has all its text.
        file.Close();
        WriteClosingMessage(console);
        console.WriteStop();
        file.Commit();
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
