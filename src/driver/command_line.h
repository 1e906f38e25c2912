#pragma once
// The command line, `tavro [OPTION]... [RESULTS_FILE]`, in the GNU style:
// options may stand before or after the file name, a long option takes its
// value as `--name=VALUE` or `--name VALUE`, short flags may be grouped
// (`-hV`), and `--` ends the options.
//
// To add an option: a field in `CommandLine`, a row in the option table in
// command_line.cpp (the help text is made from it), and a paragraph in the
// manual page.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/firing_results.h"
#include "common/in_situ_results.h"
#include "common/tuning_results.h"

namespace tavro::driver {

struct CommandLine {
    bool showHelp = false;     // -h, --help
    bool showVersion = false;  // -V, --version
    // --threads N, checked to be a positive whole number; overrides
    // TAVRO_THREADS.
    std::optional<std::string> threadsSetting;
    // --second-opinion: after the report, the console block that sets Lp, M
    // and K by coaxial loops and Knight's self-capacitance beside it.
    bool secondOpinion = false;
    // --former-permittivity E: the relative permittivity of a solid secondary
    // former for Knight's formula, 1 to 100 (1: air or a thin-walled tube).
    double formerPermittivity = 1.0;
    // Views of the completed run, each written whole to its own file.
    std::optional<std::string> jsonFile;  // --json FILE: every result as JSON
    std::optional<std::string> csvFile;   // --csv FILE: the sweep table
    std::optional<std::string> plotFile;  // --plot FILE: SVG picture of K and M
    // --target-k K, 0 < K < 1: the elevations where the coupling equals it.
    std::optional<float> targetK;
    // The tuning block after the report: the topload as a toroid, outside
    // and tube diameters in inches (--toroid OD,d, 0 < d < OD), or as a
    // capacitance in picofarads (--top-capacitance PF, > 0), not both; and
    // the tank capacitor in nanofarads (--tank-capacitance NF, > 0), for the
    // primary tap.
    std::optional<ToroidSize> toroid;
    std::optional<double> topCapacitancePf;
    std::optional<double> tankCapacitanceNf;
    // The leads from the tap and the primary's end to the tank capacitor,
    // together, as one straight round wire (--lead-length IN, 0 or more;
    // --lead-diameter IN, > 0, default the primary's wire), each only with
    // --tank-capacitance: their inductance adds to Lp at the tap.
    std::optional<float> leadLengthInches;
    std::optional<float> leadDiameterInches;
    // --in-situ: the block of the resonator in place, after the report (and
    // the tuning), with the toroid when one is given. Where it stands, each
    // only with --in-situ: the toroid's underside above the winding's top
    // (--toroid-height IN, needs --toroid) and the winding's base above the
    // ground plane (--ground-height IN), inches, 0 or more; a grounded strike
    // rail (--strike-rail D,H); and the potential along the winding
    // (--winding-potential linear or quarter-wave).
    bool inSitu = false;
    std::optional<float> toroidHeightInches;
    std::optional<float> groundHeightInches;
    std::optional<StrikeRailPlace> strikeRail;
    std::optional<bool> quarterWave;
    // --field-elevation IN, only with --in-situ: the primary's turns in the
    // field as grounded rings, the secondary's bottom wire IN inches (as the
    // sweep counts the elevation) above the primary's; without it the run
    // chooses the elevation. --field-elevation none: the primary left out.
    std::optional<float> fieldElevationInches;
    // --former-wall T,E, only with --in-situ: the secondary wound on a tube
    // whose wall is T inches thick (> 0) of relative permittivity E (1 to
    // 100), a dielectric shell just inside the winding.
    std::optional<FormerWall> formerWall;
    bool primaryInField = true;
    // --streamer-length IN (> 0), only with --in-situ: a streamer from the
    // top terminal, as the capacitance it adds there.
    std::optional<float> streamerLengthInches;
    // --measured-fres KHZ (> 0), only with --in-situ: the builder's measured
    // resonance of the secondary as it stands.
    std::optional<double> measuredFresKilohertz;
    // --ceiling-height IN and --wall-radius IN (each > 0), only with
    // --in-situ: the room, a grounded ceiling above the ground plane and a
    // grounded cylindrical wall about the coil's axis.
    std::optional<float> ceilingHeightInches;
    std::optional<float> wallRadiusInches;
    // Firing the coil at the tap (each needs --tank-capacitance, and any of
    // them asks for the block): the gap's resistance in ohms
    // (--gap-resistance OHM, 0 or more); the bang, the tank charged to
    // --tank-voltage KV (> 0), where it fires (--fire-elevation IN) and when
    // the gap opens (--quench first-notch or never); the solid-state drive
    // (--drive VBUS,ON_US, both > 0, with --drive-mode lower or upper); the
    // measured modes (--measured-modes F1,F2 in kHz, 0 < F1 < F2); and the
    // SVG of the bang and the burst (--plot-firing FILE).
    std::optional<double> gapOhms;
    std::optional<double> tankKilovolts;
    std::optional<float> fireElevationInches;
    std::optional<QuenchRule> quench;
    std::optional<std::pair<double, double>> drive;  // volts, microseconds
    std::optional<DriveMode> driveMode;
    std::optional<std::pair<double, double>> measuredModesKilohertz;
    std::optional<std::string> plotFiringFile;
    // The first operand. Further operands are ignored, as they always were.
    std::optional<std::string> resultsFileName;
};

// What is wrong with the command line, in one line without the program name:
// "unrecognized option '--frobnicate'".
struct UsageError {
    std::string message;
};

// `arguments`: the arguments after the program name. Reading stops at
// --help or --version, as nothing else is done then.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string> arguments);

// An option as --help describes it: its long name (without "--"), the name
// of its value ("IN", "D,H"; empty for a flag) and its sentence.
struct OptionInfo {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
};

// The options that place the resonator in place (each only with --in-situ),
// in --help's order: the page's fields and the Python module's keywords.
std::vector<OptionInfo> InSituOptions();

// The options that detail the firing at the tap (the gap, the elevation, the
// quench, the drive's mode, the measured modes), in --help's order: the
// page's fields.
std::vector<OptionInfo> FiringOptions();

// The text of --help and the line of --version, each ending with a line end.
std::string HelpText();
std::string VersionLine();

}  // namespace tavro::driver
