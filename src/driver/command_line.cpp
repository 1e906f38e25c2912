/*
 * Turns the program's arguments into a filled CommandLine or a UsageError holding one message, and
 * builds the help, version and option-list texts. The table kOptions drives both sides: the parser
 * looks a name up in it and calls the row's store function, while the help and the option lists
 * read the same rows for their wording. A store function checks one value by itself and returns
 * either nothing or the text of the refusal. Rules that join several options are tested after the
 * last argument has been read, so the order in which options are typed does not matter to them.
 * Parsing stops at the first error, and also as soon as help or version is asked for.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "filament/thread_count.h"
#include "report/replacing_file.h"
#include "report/results_file.h"
#include "report/version.h"
#include "resonator/in_situ_capacitance.h"

namespace tavro::driver {
namespace {

// What is wrong with an option's value, or nothing when it was stored.
using StoreResult = std::optional<std::string>;

// One option as the parser and the help both see it. An empty valueName does more than shape the
// help: it tells the parser to take no value and to refuse one attached with '='.
struct OptionRow {
    char shortName;              // '\0': long form only
    std::string_view longName;   // without the leading "--"
    std::string_view valueName;  // empty: a flag that takes no value
    std::string_view help;       // one sentence for --help, wrapped there
    // A plain function pointer, so a lambda placed in the table must capture nothing; what it
    // needs has to come through `line` and `value`. Flags are called with an empty value.
    StoreResult (*store)(CommandLine& line, std::string_view value);
};

// An argument quoted in a message, kept to one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would be negative,
    // compare below 0x20 and come out as '?'. Control characters, a newline or an escape among
    // them, are the ones replaced, which keeps the message on one line.
    for (const char c : text)
        quoted += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return quoted + "'";
}

// The same reading as TAVRO_THREADS; here a value it cannot take is refused.
StoreResult StoreThreads(CommandLine& line, std::string_view value) {
    // The parse serves here as a test alone. What is kept is the text as typed, not the number it
    // gave.
    if (!filament::ParseThreadCount(value)) {
        return "invalid number of threads: " + Quoted(value) +
               " (a positive whole number is needed)";
    }
    line.threadsSetting = std::string(value);
    return std::nullopt;
}

// Whether `value` is a plain decimal number as strtof and strtod read it in
// any locale: digits, '.' as the point and an optional exponent; no sign, no
// blanks, no hexadecimal, no "inf" or "nan".
bool PlainDecimal(std::string_view value) {
    // The empty test has to come first, because front() needs a character. The first character
    // rules out signs, blanks, "inf" and "nan"; the allowed set has no 'x', so "0x10" fails too.
    // Signs stay in the set for exponents such as "1e-3", which lets "1-2" through here;
    // PlainDecimalValue then refuses it by its unread tail.
    return !value.empty() &&
           (std::isdigit(static_cast<unsigned char>(value.front())) != 0 || value.front() == '.') &&
           value.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
}

// A plain decimal read whole, straight into a `Real` (strtof rounds once,
// from the decimal to 32 bits); nothing when any of the text is left over.
template <typename Real>
std::optional<Real> PlainDecimalValue(std::string_view value) {
    if (!PlainDecimal(value)) return std::nullopt;
    // strtof and strtod read up to a terminating zero, which a string_view does not promise: the
    // first half of "24,6" is followed by the comma and the rest. The copy supplies the end.
    const std::string text(value);
    char* end = nullptr;
    Real x;
    // Reading a float through strtod would round twice, first to 64 and then to 32 bits, and could
    // land on a neighbouring value.
    if constexpr (std::is_same_v<Real, float>) {
        x = std::strtof(text.c_str(), &end);
    } else {
        x = std::strtod(text.c_str(), &end);
    }
    // Demands that the whole text was used. "1.5.2" stops after "1.5" and is refused; "." converts
    // nothing, leaves `end` at the start and is refused as well. A number too large for the type
    // is read whole and comes back as infinity, so callers need their own upper bound or an
    // isfinite test.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return x;
}

// A plain decimal number from 1 to 100.
StoreResult StoreFormerPermittivity(CommandLine& line, std::string_view value) {
    const std::optional<double> permittivity = PlainDecimalValue<double>(value);
    // The upper bound also catches overflow: "1e999" reads as infinity, which is not <= 100. Both
    // ends, 1 and 100, are accepted.
    if (!permittivity || !(*permittivity >= 1.0 && *permittivity <= 100.0)) {
        return "invalid former permittivity: " + Quoted(value) +
               " (a number from 1 to 100 is needed)";
    }
    line.formerPermittivity = *permittivity;
    return std::nullopt;
}

// A view's file name: anything but an empty one.
StoreResult StoreFileName(std::optional<std::string>& name, std::string_view option,
                          std::string_view value) {
    // An empty value arrives from "--json=" or from an empty argument after the option. `option`
    // is the long name without its dashes, which are added here.
    if (value.empty()) return "option '--" + std::string(option) + "' needs a file name";
    name = std::string(value);
    return std::nullopt;
}

// The wanted coupling, a plain decimal number read straight into a 32-bit
// real.
StoreResult StoreTargetK(CommandLine& line, std::string_view value) {
    const std::optional<float> k = PlainDecimalValue<float>(value);
    // The bounds are tested after rounding to 32 bits, so a text just under 1 can still be
    // refused: "0.99999999999" rounds to exactly 1 and fails k < 1.
    if (!k || !(*k > 0 && *k < 1)) {
        return "invalid target coupling: " + Quoted(value) +
               " (a number greater than 0 and less than 1 is needed)";
    }
    line.targetK = *k;
    return std::nullopt;
}

// A positive plain decimal number: picofarads, nanofarads.
StoreResult StorePositive(std::optional<double>& stored, std::string_view what,
                          std::string_view value) {
    const std::optional<double> x = PlainDecimalValue<double>(value);
    // isfinite is needed beside the sign test, because an overflowing "1e999" is infinity and
    // greater than 0. A number so small that it reads as 0 is refused by the first comparison.
    if (!x || !(*x > 0) || !std::isfinite(*x)) {
        return "invalid " + std::string(what) + ": " + Quoted(value) +
               " (a number greater than 0 is needed)";
    }
    stored = *x;
    return std::nullopt;
}

// "X,Y": two plain decimals, read straight into 32-bit reals; nothing unless
// both are finite.
std::optional<std::pair<float, float>> FinitePair(std::string_view value) {
    // Splits at the first comma and lets the number reader judge both parts. "24,6" gives 24 and
    // 6; "24,6,1" leaves "6,1" as the second part and is refused, since a comma is not part of a
    // plain decimal. "24, 6" fails on the blank, and a minus sign fails in either part, so a pair
    // that is returned holds no negative number.
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<float> x = PlainDecimalValue<float>(value.substr(0, comma));
    const std::optional<float> y = PlainDecimalValue<float>(value.substr(comma + 1));
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return std::pair(*x, *y);
}

// OD,d: two positive plain decimals in inches, read straight into 32-bit
// reals, the tube smaller than the outside diameter.
StoreResult StoreToroid(CommandLine& line, std::string_view value) {
    const std::optional<std::pair<float, float>> size = FinitePair(value);
    // Form and sign are judged first, the relation between the two sizes afterwards, so each
    // mistake gets its own message: "24,0" ends here, while "6,24" passes and is refused below.
    // Equal diameters are refused there too.
    if (!size || !(size->first > 0) || !(size->second > 0)) {
        return "invalid toroid: " + Quoted(value) +
               " (OD,d is needed: the outside and tube diameters in inches, both greater than 0)";
    }
    if (!(size->second < size->first)) {
        return "invalid toroid: " + Quoted(value) +
               " (the tube diameter must be less than the outside diameter)";
    }
    line.toroid = ToroidSize{size->first, size->second};
    return std::nullopt;
}

// A height in inches, 0 or more: a plain decimal read into a 32-bit real.
StoreResult StoreHeight(std::optional<float>& stored, std::string_view what,
                        std::string_view value) {
    const std::optional<float> x = PlainDecimalValue<float>(value);
    // Accepts 0, which means seated or touching for the heights that use it. Options that need
    // more than 0 but read through this function, the lead diameter and the streamer length, add
    // that test themselves.
    if (!x || !(*x >= 0) || !std::isfinite(*x)) {
        return "invalid " + std::string(what) + ": " + Quoted(value) +
               " (a number of inches, 0 or more, is needed)";
    }
    stored = *x;
    return std::nullopt;
}

// A length in inches greater than 0: a plain decimal read into a 32-bit real.
StoreResult StoreLength(std::optional<float>& stored, std::string_view what,
                        std::string_view value) {
    const std::optional<float> x = PlainDecimalValue<float>(value);
    // Differs from StoreHeight in refusing 0: it reads the ceiling height and the wall radius.
    if (!x || !(*x > 0) || !std::isfinite(*x)) {
        return "invalid " + std::string(what) + ": " + Quoted(value) +
               " (a number of inches greater than 0 is needed)";
    }
    stored = *x;
    return std::nullopt;
}

// Taken from a default-constructed InSituStrikeRail, so the check follows the tube size that type
// carries. The refusal message and the --strike-rail help spell the size out as 0.5 in, so a
// change of that default has to be carried into both texts.
constexpr float kStrikeRailTubeInches = resonator::InSituStrikeRail{}.tubeDiameterInches;

// D,H: the rail's diameter, wider than its own tube, and its height above
// the secondary's base, 0 or more, in inches.
StoreResult StoreStrikeRail(CommandLine& line, std::string_view value) {
    const std::optional<std::pair<float, float>> rail = FinitePair(value);
    // The diameter is compared strictly with the tube, while a height of 0 is accepted. FinitePair
    // has already refused a minus sign, so a rail below the secondary's base cannot be entered.
    if (!rail || !(rail->first > kStrikeRailTubeInches) || !(rail->second >= 0)) {
        return "invalid strike rail: " + Quoted(value) +
               " (D,H is needed in inches: the diameter, more than the rail's 0.5 in tube, and "
               "the height above the secondary's base, 0 or more)";
    }
    line.strikeRail = StrikeRailPlace{rail->first, rail->second};
    return std::nullopt;
}

// T,E: the wall's thickness in inches, greater than 0, and its relative
// permittivity, 1 to 100 (as --former-permittivity's), read into 32-bit
// reals. Whether the wall fits inside the winding depends on the design: the
// block says so.
StoreResult StoreFormerWall(CommandLine& line, std::string_view value) {
    const std::optional<std::pair<float, float>> wall = FinitePair(value);
    // Only what the two numbers show by themselves is tested. The permittivity bounds include 1
    // and 100; a thickness of 0 is refused, since leaving the option out is the way to say there
    // is no wall.
    if (!wall || !(wall->first > 0) || !(wall->second >= 1 && wall->second <= 100)) {
        return "invalid former wall: " + Quoted(value) +
               " (T,E is needed: the wall's thickness in inches, greater than 0, and its "
               "relative permittivity, 1 to 100)";
    }
    line.formerWall = FormerWall{wall->first, wall->second};
    return std::nullopt;
}

// The two words are matched exactly, lower case and hyphen included; no abbreviation is taken.
StoreResult StoreWindingPotential(CommandLine& line, std::string_view value) {
    if (value != "linear" && value != "quarter-wave") {
        return "invalid winding potential: " + Quoted(value) +
               " ('linear' or 'quarter-wave' is needed)";
    }
    // 'linear' is stored as well as 'quarter-wave', so it undoes a 'quarter-wave' given earlier on
    // the same command line.
    line.quarterWave = value == "quarter-wave";
    return std::nullopt;
}

// "X,Y": two plain decimals read into doubles, both finite and greater
// than 0.
std::optional<std::pair<double, double>> PositivePair(std::string_view value) {
    // The counterpart of FinitePair in 64 bits, with the sign test built in because its two users,
    // the drive and the measured modes, both need values above 0. The comma is handled the same
    // way, so a third number is refused as part of the second.
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> x = PlainDecimalValue<double>(value.substr(0, comma));
    const std::optional<double> y = PlainDecimalValue<double>(value.substr(comma + 1));
    if (!x || !y || !(*x > 0) || !(*y > 0) || !std::isfinite(*x) || !std::isfinite(*y)) {
        return std::nullopt;
    }
    return std::pair(*x, *y);
}

// Zero ohms is a valid answer here, unlike in StorePositive. When the option is absent gapOhms
// stays empty instead of taking the default named in the help, and ParseCommandLine relies on that
// to see whether the option was given.
StoreResult StoreGapResistance(CommandLine& line, std::string_view value) {
    const std::optional<double> x = PlainDecimalValue<double>(value);
    if (!x || !(*x >= 0) || !std::isfinite(*x)) {
        return "invalid gap resistance: " + Quoted(value) +
               " (a number of ohms, 0 or more, is needed)";
    }
    line.gapOhms = *x;
    return std::nullopt;
}

// An elevation in inches, as the dialogue takes it: a plain decimal with an
// optional minus sign, read into a 32-bit real.
StoreResult StoreElevation(std::optional<float>& stored, std::string_view what,
                           std::string_view value) {
    // Takes off one leading minus and puts it back after the reading, because PlainDecimal accepts
    // no sign. "-2.5" is read as 2.5 and stored as -2.5; "--3" leaves "-3" and is refused, a lone
    // "-" leaves nothing and is refused, and so is "+3".
    const bool negative = !value.empty() && value.front() == '-';
    const std::optional<float> x = PlainDecimalValue<float>(negative ? value.substr(1) : value);
    if (!x || !std::isfinite(*x)) {
        return "invalid " + std::string(what) + ": " + Quoted(value) +
               " (a number of inches is needed)";
    }
    stored = negative ? -*x : *x;
    return std::nullopt;
}

// Gives StoreElevation the field and the wording of this option, in the signature the table needs.
StoreResult StoreFireElevation(CommandLine& line, std::string_view value) {
    return StoreElevation(line.fireElevationInches, "fire elevation", value);
}

// Refuses unknown words before the assignment, so the two-way choice below can treat whatever is
// not 'never' as 'first-notch'. The field is written for the default word too, which lets the
// later check demand --tank-voltage even for "--quench first-notch".
StoreResult StoreQuench(CommandLine& line, std::string_view value) {
    if (value != "first-notch" && value != "never") {
        return "invalid quench: " + Quoted(value) + " ('first-notch' or 'never' is needed)";
    }
    line.quench = value == "never" ? QuenchRule::kNever : QuenchRule::kFirstNotch;
    return std::nullopt;
}

// The longest burst followed, microseconds: a long (QCW) burst's 20 ms.
constexpr double kLongestOnMicroseconds = 20000;

// PositivePair guarantees two finite values above 0, which leaves the upper limit on the second to
// be tested here. An on-time of exactly 20000 passes and 20001 is refused. The message writes the
// limit out as text, so it has to change together with the constant.
StoreResult StoreDrive(CommandLine& line, std::string_view value) {
    const std::optional<std::pair<double, double>> drive = PositivePair(value);
    if (!drive || !(drive->second <= kLongestOnMicroseconds)) {
        return "invalid drive: " + Quoted(value) +
               " (VBUS,ON_US is needed: the bus in volts and the on-time in microseconds, both "
               "greater than 0, the on-time at most 20000)";
    }
    line.drive = *drive;
    return std::nullopt;
}

// As with the quench rule, the default word 'lower' is stored and not skipped: a filled driveMode
// is what makes the parser ask for --drive.
StoreResult StoreDriveMode(CommandLine& line, std::string_view value) {
    if (value != "lower" && value != "upper") {
        return "invalid drive mode: " + Quoted(value) + " ('lower' or 'upper' is needed)";
    }
    line.driveMode = value == "upper" ? DriveMode::kUpper : DriveMode::kLower;
    return std::nullopt;
}

StoreResult StoreMeasuredModes(CommandLine& line, std::string_view value) {
    const std::optional<std::pair<double, double>> modes = PositivePair(value);
    // The order is strict: "60,60" is refused like "70,60". Swapped values are not put right
    // silently, so code reading the pair can count on first < second.
    if (!modes || !(modes->first < modes->second)) {
        return "invalid measured modes: " + Quoted(value) +
               " (F1,F2 is needed: the lower and upper mode in kHz, 0 < F1 < F2)";
    }
    line.measuredModesKilohertz = *modes;
    return std::nullopt;
}

// The row order is the order of the help. A row's long name is its key: kInSituOptionNames and
// kFiringOptionNames repeat some of these names, and the messages in ParseCommandLine spell many
// of them, so renaming a row means changing those as well. A row checks its own value alone;
// phrases such as "with --in-situ" in the help are enforced by the checks after the parsing loop,
// so a new dependent option needs an entry there too.
constexpr OptionRow kOptions[] = {
    {'h', "help", "", "show this help and exit",
     [](CommandLine& line, std::string_view) -> StoreResult {
         line.showHelp = true;
         return std::nullopt;
     }},
    {'V', "version", "", "show the version and exit",
     [](CommandLine& line, std::string_view) -> StoreResult {
         line.showVersion = true;
         return std::nullopt;
     }},
    {'\0', "threads", "N",
     "sum the mutual inductance on N threads, at most 256 (default: TAVRO_THREADS, else "
     "one per processor); the results are the same for any N",
     StoreThreads},
    {'\0', "second-opinion", "",
     "after the report, show Lp, M and K by coaxial loops and the self-capacitance by "
     "Knight's formula beside the report's values on the console, and with --json in its "
     "second_opinion member; the results file is not changed",
     [](CommandLine& line, std::string_view) -> StoreResult {
         line.secondOpinion = true;
         return std::nullopt;
     }},
    {'\0', "former-permittivity", "E",
     "relative permittivity of a solid secondary former for the second opinion, 1 to 100 "
     "(default 1: air or a thin-walled tube)",
     StoreFormerPermittivity},
    {'\0', "json", "FILE",
     "also write every result of the run to FILE as JSON (its format: results.schema.json)",
     [](CommandLine& line, std::string_view value) {
         return StoreFileName(line.jsonFile, "json", value);
     }},
    {'\0', "csv", "FILE",
     "also write the table of elevation, M and K to FILE as comma-separated values",
     [](CommandLine& line, std::string_view value) {
         return StoreFileName(line.csvFile, "csv", value);
     }},
    {'\0', "plot", "FILE", "also draw K and M against the elevation into FILE, an SVG picture",
     [](CommandLine& line, std::string_view value) {
         return StoreFileName(line.plotFile, "plot", value);
     }},
    {'\0', "target-k", "K",
     "find the elevations where the coupling equals K, a number between 0 and 1, to "
     "0.001 in; shown after the table of M and K (and in the JSON and the plot)",
     StoreTargetK},
    {'\0', "toroid", "OD,d",
     "a toroidal topload of outside diameter OD and tube diameter d, in inches (d < OD): "
     "its capacitance and the secondary's resonance with it, after the report (console and "
     "JSON only)",
     StoreToroid},
    {'\0', "top-capacitance", "PF",
     "the topload as PF picofarads added at the top terminal instead of --toroid",
     [](CommandLine& line, std::string_view value) {
         return StorePositive(line.topCapacitancePf, "top capacitance", value);
     }},
    {'\0', "tank-capacitance", "NF",
     "a primary capacitor of NF nanofarads: the primary tap that tunes it to the secondary "
     "with the topload, and M and K at that tap over the sweep",
     [](CommandLine& line, std::string_view value) {
         return StorePositive(line.tankCapacitanceNf, "tank capacitance", value);
     }},
    {'\0', "lead-length", "IN",
     "with --tank-capacitance: the two leads from the tap and the primary's end to the tank, "
     "together IN inches of straight round wire, whose inductance adds to Lp at the tap",
     [](CommandLine& line, std::string_view value) {
         return StoreHeight(line.leadLengthInches, "lead length", value);
     }},
    {'\0', "lead-diameter", "IN",
     "with --lead-length: the leads' wire diameter in inches (default: the primary's wire)",
     [](CommandLine& line, std::string_view value) -> StoreResult {
         // Read into a local because StoreHeight accepts 0 and this option does not; the command
         // line receives the value after both tests have passed. Dereferencing it in the next
         // check is sound, since StoreHeight fills it whenever it reports no error.
         std::optional<float> diameter;
         if (StoreResult error = StoreHeight(diameter, "lead diameter", value)) return error;
         if (!(*diameter > 0)) {
             return "invalid lead diameter: " + Quoted(value) +
                    " (a number of inches greater than 0 is needed)";
         }
         line.leadDiameterInches = diameter;
         return std::nullopt;
     }},
    {'\0', "in-situ", "",
     "after the report, the topload's and the secondary's capacitances as they stand above "
     "the ground, by their field, and the resonance and the tap they give (console and JSON "
     "only); the topload is --toroid's, without it the secondary stands alone",
     [](CommandLine& line, std::string_view) -> StoreResult {
         line.inSitu = true;
         return std::nullopt;
     }},
    {'\0', "toroid-height", "IN",
     "with --in-situ: the toroid's underside IN inches above the winding's top (default 0: "
     "seated on it)",
     [](CommandLine& line, std::string_view value) {
         return StoreHeight(line.toroidHeightInches, "toroid height", value);
     }},
    {'\0', "ground-height", "IN",
     "with --in-situ: the secondary's base IN inches above the ground plane (default 0)",
     [](CommandLine& line, std::string_view value) {
         return StoreHeight(line.groundHeightInches, "ground height", value);
     }},
    {'\0', "strike-rail", "D,H",
     "with --in-situ: a grounded strike rail, a 0.5 in tube whose centre circle is D inches "
     "across and H inches above the secondary's base",
     StoreStrikeRail},
    {'\0', "former-wall", "T,E",
     "with --in-situ: the secondary wound on a tube whose wall is T inches thick, of relative "
     "permittivity E (1 to 100: PVC about 3, acrylic 2.6, card 2 to 3.5), in the field",
     StoreFormerWall},
    {'\0', "winding-potential", "PROFILE",
     "with --in-situ: the potential along the winding, 'linear' from the base to the top "
     "(the default) or 'quarter-wave'",
     StoreWindingPotential},
    {'\0', "field-elevation", "IN",
     "with --in-situ: the primary's turns in the field as grounded rings, the secondary's "
     "bottom wire IN inches above the primary's (default: the target-K elevation with "
     "--target-k, else the first elevation), or 'none' to leave the primary out",
     [](CommandLine& line, std::string_view value) -> StoreResult {
         // Both outcomes are written each time, so the last use of the option decides: a number
         // after 'none' brings the primary back, and 'none' after a number also clears that
         // number.
         line.primaryInField = value != "none";
         if (!line.primaryInField) {
             line.fieldElevationInches.reset();
             return std::nullopt;
         }
         // StoreElevation's own message is dropped for one that mentions 'none', the other value
         // this option takes.
         if (StoreElevation(line.fieldElevationInches, "field elevation", value)) {
             return "invalid field elevation: " + Quoted(value) +
                    " (a number of inches, or 'none', is needed)";
         }
         return std::nullopt;
     }},
    {'\0', "streamer-length", "IN",
     "with --in-situ: a streamer IN inches long from the top terminal, as the capacitance it "
     "adds there: the resonance and the tap with it beside the bare ones",
     [](CommandLine& line, std::string_view value) -> StoreResult {
         // Same pattern as the lead diameter: StoreHeight does the reading, the test after it
         // refuses 0, and the field is set last.
         std::optional<float> length;
         if (StoreResult error = StoreHeight(length, "streamer length", value)) return error;
         if (!(*length > 0)) {
             return "invalid streamer length: " + Quoted(value) +
                    " (a number of inches greater than 0 is needed)";
         }
         line.streamerLengthInches = length;
         return std::nullopt;
     }},
    {'\0', "measured-fres", "KHZ",
     "with --in-situ: the secondary's resonance as measured where it stands, with its topload, "
     "in kilohertz: the capacitance it implies and the tap and coupling redone with it, "
     "beside the model's",
     [](CommandLine& line, std::string_view value) {
         return StorePositive(line.measuredFresKilohertz, "measured resonance", value);
     }},
    {'\0', "ceiling-height", "IN",
     "with --in-situ: a grounded ceiling IN inches above the ground plane",
     [](CommandLine& line, std::string_view value) {
         return StoreLength(line.ceilingHeightInches, "ceiling height", value);
     }},
    {'\0', "wall-radius", "IN",
     "with --in-situ: a grounded cylindrical wall IN inches from the coil's axis, from the "
     "floor to the ceiling (without one, to five radii above the resonator's top)",
     [](CommandLine& line, std::string_view value) {
         return StoreLength(line.wallRadiusInches, "wall radius", value);
     }},
    {'\0', "gap-resistance", "OHM",
     "the spark gap's resistance while it conducts, in ohms (default 1), added to the primary's "
     "conductor for the firing",
     StoreGapResistance},
    {'\0', "tank-voltage", "KV",
     "fire the coil at the tap: the tank capacitor charged to KV kilovolts when the gap fires; "
     "the bang's energy, currents and voltages, after the report (console and JSON)",
     [](CommandLine& line, std::string_view value) {
         return StorePositive(line.tankKilovolts, "tank voltage", value);
     }},
    {'\0', "fire-elevation", "IN",
     "with --tank-voltage or --drive: fire with the secondary at IN inches (default: where K "
     "equals --target-k at the tap, else the first elevation)",
     StoreFireElevation},
    {'\0', "quench", "RULE",
     "with --tank-voltage: the gap opens at the first current zero after the first notch "
     "('first-notch', the default) or 'never'",
     StoreQuench},
    {'\0', "drive", "VBUS,ON_US",
     "drive the primary at the tap from a full bridge on VBUS volts for ON_US microseconds, "
     "switched at the primary current's zeros: its ring-up, after the report",
     StoreDrive},
    {'\0', "drive-mode", "MODE",
     "with --drive: follow the 'lower' (the default) or the 'upper' mode of the pair",
     StoreDriveMode},
    {'\0', "measured-modes", "F1,F2",
     "the two mode frequencies measured on the coupled coils, in kHz: the coupling they imply "
     "and where K at the tap equals it",
     StoreMeasuredModes},
    {'\0', "plot-firing", "FILE",
     "with --tank-voltage or --drive: draw the primary current and the secondary voltage "
     "against time into FILE, an SVG picture",
     [](CommandLine& line, std::string_view value) {
         return StoreFileName(line.plotFiringFile, "plot-firing", value);
     }},
};

// The options that place the resonator in place, each only with --in-situ:
// the page and the Python module offer these, by these names.
constexpr std::string_view kInSituOptionNames[] = {
    "toroid-height",   "ground-height", "strike-rail",    "winding-potential", "field-elevation",
    "streamer-length", "measured-fres", "ceiling-height", "wall-radius",       "former-wall"};

// The options that detail the firing, each with what it details beside it.
constexpr std::string_view kFiringOptionNames[] = {"gap-resistance", "fire-elevation", "quench",
                                                   "drive-mode", "measured-modes"};

// Matches the whole name, so "--tor" does not find "--toroid". The pointer refers to the constant
// table and stays valid for the whole run; null means the name is unknown.
const OptionRow* FindLong(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (row.longName == name) return &row;
    }
    return nullptr;
}

// The '\0' test keeps rows without a short form out of the match, even if the argument itself
// contains a zero character.
const OptionRow* FindShort(char name) {
    for (const OptionRow& row : kOptions) {
        if (row.shortName != '\0' && row.shortName == name) return &row;
    }
    return nullptr;
}

// `text` in lines of at most `width` characters, every line after the first
// indented by `indent` blanks.
std::string Wrapped(std::string_view text, size_t indent, size_t width) {
    // Takes one word at a time and breaks before a word that would pass the width. `column` starts
    // at `indent` because the caller has already filled the first line up to there; for the same
    // reason column == indent means that no word stands on the line yet.
    std::string wrapped;
    size_t column = indent;
    while (!text.empty()) {
        const size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The 1 is the blank before the word. With a width of 79 and the column at 70, a word of 8
        // letters ends at 79 and fits, while one of 9 starts a new line. The first condition lets
        // a word longer than the line stand there uncut instead of breaking again and leaving an
        // empty line.
        if (column > indent && column + 1 + word.size() > width) {
            wrapped += '\n';
            wrapped.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
    }
    return wrapped;
}

// The blanks in the hand-written lines of HelpText ("--", the environment variables, tavro.ini)
// are counted to the same column, so they have to move with this value.
constexpr size_t kHelpColumn = 24;
constexpr size_t kHelpWidth = 79;

// One option's lines in --help: "  -h, --help            show this help ...".
std::string HelpRow(const OptionRow& row) {
    // The six blanks take the place of "  -h, ", so the long names line up whether or not a row
    // has a short form.
    std::string text = row.shortName != '\0' ? std::string("  -") + row.shortName + ", " : "      ";
    text.append("--").append(row.longName);
    if (!row.valueName.empty()) text.append("=").append(row.valueName);
    // Keeps at least two blanks between the option and its help. "      --threads=N" is 17
    // characters and gets 7 blanks; "      --former-permittivity=E" is 29, so its help starts on
    // the next line at the same column. A text of 22 characters is the longest that still shares
    // its line.
    if (text.size() + 1 >= kHelpColumn) {
        text += '\n';
        text.append(kHelpColumn, ' ');
    } else {
        text.append(kHelpColumn - text.size(), ' ');
    }
    return text.append(Wrapped(row.help, kHelpColumn, kHelpWidth)).append("\n");
}

}  // namespace

// Works in two stages: the loop reads and stores each argument, then the checks after it compare
// what was stored. The first problem found is the one reported. Each store function overwrites its
// field, so for a repeated option the last value counts. Asking for help or the version returns
// from inside the loop and skips the second stage.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string> arguments) {
    CommandLine line;
    // Needed beside the stored values because a field does not always show that its option was
    // typed: "--field-elevation none" leaves fieldElevationInches empty, yet it still requires
    // --in-situ. The views point into the constant table, and a repeated option merely appears
    // twice.
    std::vector<std::string_view> given;  // the options given, by their long names
    bool optionsEnded = false;
    // The first operand names the results file; later ones leave it unchanged.
    auto operand = [&](const std::string& argument) {
        if (!line.resultsFileName) line.resultsFileName = argument;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The size test comes before argument[0], which guards the empty argument, and it makes a
        // lone "-" an operand. After "--" everything is an operand, which is how a results file
        // beginning with '-' can be named.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operand(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument[1] == '-') {
            const size_t equals = argument.find('=');
            // For "--toroid=24,6" the '=' is at 8, so the name is the 6 characters from 2,
            // "toroid". Without an '=' the count npos - 2 is still huge and substr cuts it at the
            // end of the text. The subtraction cannot go below 0, because the first two characters
            // are dashes.
            const std::string_view name = std::string_view(argument).substr(2, equals - 2);
            const OptionRow* row = FindLong(name);
            if (row == nullptr) return UsageError{"unrecognized option " + Quoted(argument)};
            const std::string spelled = "--" + std::string(name);
            std::string_view value;
            if (row->valueName.empty()) {
                if (equals != std::string::npos) {
                    return UsageError{"option " + Quoted(spelled) + " doesn't allow an argument"};
                }
            } else if (equals != std::string::npos) {
                // "--json=" gives an empty value here, not a missing one; the store function
                // decides whether that is acceptable.
                value = std::string_view(argument).substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like. That is what lets
                // "--fire-elevation -3" carry a negative number, and it also means that "--json
                // --csv" names a file "--csv". The increment keeps the value from being read again
                // as an argument of its own.
                value = arguments[++i];
            } else {
                return UsageError{"option " + Quoted(spelled) + " requires an argument"};
            }
            if (StoreResult error = row->store(line, value)) return UsageError{*error};
            given.push_back(row->longName);
        } else {
            // One or more short options: "-h", "-hV"; a short option with a
            // value takes the rest of the argument or the next one.
            for (size_t j = 1; j < argument.size(); ++j) {
                const OptionRow* row = FindShort(argument[j]);
                if (row == nullptr) {
                    return UsageError{"invalid option -- " + Quoted(argument.substr(j, 1))};
                }
                std::string_view value;
                if (!row->valueName.empty()) {
                    if (j + 1 < argument.size()) {
                        value = std::string_view(argument).substr(j + 1);
                    } else if (i + 1 < arguments.size()) {
                        value = arguments[++i];
                    } else {
                        return UsageError{"option requires an argument -- " +
                                          Quoted(argument.substr(j, 1))};
                    }
                    // Ends the walk through this argument; otherwise the characters of an attached
                    // value would be read as further options.
                    j = argument.size();
                }
                if (StoreResult error = row->store(line, value)) return UsageError{*error};
                given.push_back(row->longName);
                // Checked after each letter, so "-hx" shows the help without looking at 'x', while
                // "-xh" is refused at 'x'.
                if (line.showHelp || line.showVersion) return line;
            }
        }
        // Arguments after the request are not read: "--help --bogus" shows the help, but "--bogus
        // --help" is a usage error because the unknown option comes first.
        if (line.showHelp || line.showVersion) return line;
    }
    // One topload: a toroid's capacitance and a given one would contradict.
    if (line.toroid && line.topCapacitancePf) {
        return UsageError{"options '--toroid' and '--top-capacitance' both give the topload"};
    }
    // The resonator in place needs the toroid's size to place it, and its
    // placement options need it asked for.
    if (line.inSitu && line.topCapacitancePf) {
        return UsageError{
            "option '--in-situ' needs the topload as '--toroid', not '--top-capacitance'"};
    }
    // Looks in `given` and not at the fields, for the reason given where it is declared. With
    // several such options and no --in-situ, the message names the one that comes first in
    // kInSituOptionNames, not the first one typed.
    for (const std::string_view name : kInSituOptionNames) {
        if (!line.inSitu && std::find(given.begin(), given.end(), name) != given.end()) {
            return UsageError{"option '--" + std::string(name) + "' needs '--in-situ'"};
        }
    }
    if (line.leadLengthInches && !line.tankCapacitanceNf) {
        return UsageError{"option '--lead-length' needs '--tank-capacitance'"};
    }
    // With the check before it this forms a chain: the lead diameter needs the lead length, which
    // needs the tank capacitance.
    if (line.leadDiameterInches && !line.leadLengthInches) {
        return UsageError{"option '--lead-diameter' needs '--lead-length'"};
    }
    // Reached with a toroid height only when --in-situ was given too, because the loop above has
    // already refused the option without it. The two requirements are therefore reported one after
    // the other.
    if (line.toroidHeightInches && !line.toroid) {
        return UsageError{"option '--toroid-height' needs '--toroid'"};
    }
    // The firing is the tap's: it needs the tank capacitor, and each of its
    // details needs what it details.
    const std::pair<bool, std::string_view> firings[] = {
        {line.gapOhms.has_value(), "--gap-resistance"},
        {line.tankKilovolts.has_value(), "--tank-voltage"},
        {line.fireElevationInches.has_value(), "--fire-elevation"},
        {line.quench.has_value(), "--quench"},
        {line.drive.has_value(), "--drive"},
        {line.driveMode.has_value(), "--drive-mode"},
        {line.measuredModesKilohertz.has_value(), "--measured-modes"},
        {line.plotFiringFile.has_value(), "--plot-firing"}};
    // Tested before the finer dependencies, so the tank capacitor is asked for first. "--quench
    // never" alone is told it needs --tank-capacitance; once that is given, the check below asks
    // for --tank-voltage.
    for (const auto& [asked, name] : firings) {
        if (asked && !line.tankCapacitanceNf) {
            return UsageError{"option '" + std::string(name) + "' needs '--tank-capacitance'"};
        }
    }
    if (line.quench && !line.tankKilovolts) {
        return UsageError{"option '--quench' needs '--tank-voltage'"};
    }
    if (line.driveMode && !line.drive) {
        return UsageError{"option '--drive-mode' needs '--drive'"};
    }
    // Either way of exciting the primary counts as a firing, and both may be given together. The
    // fire elevation and the firing plot need one of them.
    const bool fires = line.tankKilovolts || line.drive;
    if (line.fireElevationInches && !fires) {
        return UsageError{"option '--fire-elevation' needs '--tank-voltage' or '--drive'"};
    }
    if (line.plotFiringFile && !fires) {
        return UsageError{"option '--plot-firing' needs '--tank-voltage' or '--drive'"};
    }
    // Two views in one file would leave only the last one written. What is
    // compared is the file each name opens: "./r.dat", "r.dat", its absolute
    // path and a link to it are one file, and the results file is the name
    // the program keeps of the argument (cut and trimmed). A blank results
    // name is asked for later and checked then.
    const std::optional<std::string> resultsName =
        line.resultsFileName ? std::optional(report::ResultsFileNameOf(*line.resultsFileName))
                             : std::nullopt;
    // Pointers, so that the stored options are compared in place. The results name has to stay
    // first: the comparison below relies on its position.
    const std::optional<std::string>* names[] = {&resultsName, &line.jsonFile, &line.csvFile,
                                                 &line.plotFile, &line.plotFiringFile};
    for (size_t i = 0; i < std::size(names); ++i) {
        for (size_t j = i + 1; j < std::size(names); ++j) {
            // Each pair is compared once, and both names must be present before they are
            // dereferenced. Emptiness is tested for names[i] alone: StoreFileName refuses an empty
            // view name, so only the results name can be blank, and being first it never appears
            // as names[j].
            if (*names[i] && *names[j] && !(*names[i])->empty() &&
                report::NameTheSameFile(**names[i], **names[j])) {
                return UsageError{"the same file is named twice: " + Quoted(**names[j])};
            }
        }
    }
    return line;
}

// The option lines come from kOptions, so a new row shows up without any change here. The
// surrounding text is written by hand, with its line breaks in place, and is not passed through
// Wrapped. The "--" line is added separately because the parser handles that argument itself and
// the table has no row for it.
std::string HelpText() {
    std::string text =
        "Usage: tavro [OPTION]... [RESULTS_FILE]\n"
        "Work out the mutual inductance and the coupling between the primary and the\n"
        "secondary of an air-cored resonant transformer over a range of heights, and the\n"
        "resonator's operating figures. The coils are described in a dialogue on\n"
        "standard input; the results go to standard output and to RESULTS_FILE, which is\n"
        "asked for when not given. An existing file of that name is replaced.\n"
        "Lengths are in inches. Diameters are measured to the wire's centre line; the\n"
        "secondary's height is the length of its winding (its turns times its pitch),\n"
        "not of its former. Turns that do not fit their length get a warning.\n"
        "\n"
        "Options:\n";
    for (const OptionRow& row : kOptions) text += HelpRow(row);
    text +=
        "  --                    end the options (for a RESULTS_FILE beginning with -)\n"
        "\n"
        "Environment:\n"
        "  TAVRO_THREADS         threads for the sum when --threads is not given\n"
        "  TAVRO_BIND            0: the sum's threads not kept one to a processor\n"
        "\n"
        "Files:\n"
        "  tavro.ini             settings, read from the current directory when present\n"
        "\n"
        "Exit status:\n"
        "  0  the run completed, or the help or the version was shown\n"
        "  1  run-time error: an answer that cannot be read, the end of the input, or a\n"
        "     results file or view file that cannot be written\n"
        "  2  usage error: an unknown option or a missing or bad option value\n"
        "\n"
        "Examples (from examples/, installed in share/doc/corvane/examples/ under the\n"
        "prefix: /usr/share/doc/corvane/examples/ from the Debian package):\n"
        "  tavro result.dat < examples/spiral.answers\n"
        "  tavro --json result.json --csv sweep.csv --plot sweep.svg --target-k 0.1 \\\n"
        "        result.dat < examples/spiral.answers\n"
        "  tavro --toroid 24,6 --tank-capacitance 2.2 \\\n"
        "        result.dat < examples/spiral.answers\n"
        "  tavro --toroid 24,6 --tank-capacitance 2.2 --in-situ --ground-height 36 \\\n"
        "        result.dat < examples/spiral.answers\n"
        "  tavro --toroid 24,6 --tank-capacitance 2.2 --tank-voltage 15 \\\n"
        "        --plot-firing bang.svg result.dat < examples/spiral.answers\n"
        "\n"
        "Full documentation: man tavro\n";
    return text;
}

namespace {

// Each name must be the long name of a row in kOptions, because the pointer from FindLong is used
// without a test. The result keeps the order of `names`, not that of the table.
std::vector<OptionInfo> OptionsNamed(std::span<const std::string_view> names) {
    std::vector<OptionInfo> options;
    for (const std::string_view name : names) {
        const OptionRow* row = FindLong(name);
        options.push_back({row->longName, row->valueName, row->help});
    }
    return options;
}

}  // namespace

// Uses the same name list that ParseCommandLine checks against --in-situ, so an option added there
// is both offered to callers and refused without --in-situ.
std::vector<OptionInfo> InSituOptions() { return OptionsNamed(kInSituOptionNames); }

// Lists the details of a firing; --tank-voltage, --drive and --plot-firing are not among them.
// Unlike the in-situ list, this one is not used by the parser, whose firing checks have their own
// table of fields and names, so a new detail has to be entered in both.
std::vector<OptionInfo> FiringOptions() { return OptionsNamed(kFiringOptionNames); }

// Joined by the compiler from adjacent string literals, so TAVRO_VERSION must be a macro that
// expands to a quoted string, not a constant or a number.
std::string VersionLine() { return "tavro (Corvane) V" TAVRO_VERSION "\n"; }

}  // namespace tavro::driver
