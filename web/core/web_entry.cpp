// The calculator's entry points for the web page, bound to JavaScript.
//
// The page holds a design as texts by field name: the answers as typed and
// the settings. Each answer is read as the console reads it and checked with
// the answers before it in the dialogue's order, by the dialogue's own
// question table; a run then calls the calculation on the values read and
// writes the report through the console program's record writers, so that
// the console text and the results file are the bytes the native program
// writes for the same answers and settings, and the JSON document, the CSV
// and the plot come from the same results value.

#include <dirent.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/run_additions.h"
#include "common/coil_inputs.h"
#include "common/run_additions.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "driver/command_line.h"
#include "driver/defaults_file.h"
#include "driver/dialogue.h"
#include "driver/program.h"
#include "driver/questions.h"
#include "driver/run_requests.h"
#include "driver/typed_answers.h"
#include "filament/elevation_sweep.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "inductance/primary_shape.h"
#include "report/block_text.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/quoted_text.h"
#include "report/record.h"
#include "report/results_file.h"
#include "report/results_report.h"
#include "report/run_end_records.h"
#include "report/run_error.h"
#include "report/run_records.h"
#include "report/shortest_decimal.h"
#include "report/view_text.h"
#include "resonator/wire_gauge.h"

namespace tavro::web {
namespace {

using emscripten::val;

constexpr std::string_view kShapeNeeded = "Choose the primary's shape.";
constexpr std::string_view kPermittivityRange =
    "The relative permittivity of a former is a number from 1 to 100: enter one (1 for air).";
constexpr std::string_view kSwitchRange =
    "The settings file holds this in five columns: enter a whole number from -9999 to 99999.";

constexpr std::string_view kTargetRange =
    "The target K is a number greater than 0 and less than 1: enter one such as 0.2.";
constexpr std::string_view kTopRange =
    "The top capacitance is a number greater than 0, in pF: enter one such as 35.";
constexpr std::string_view kTankRange =
    "The tank capacitance is a number greater than 0, in nF: enter one such as 2.2.";
constexpr std::string_view kTankVoltageRange =
    "The tank voltage is a number greater than 0, in kV: enter one such as 15.";
constexpr std::string_view kDriveRange =
    "The drive is a bus in volts and an on-time in microseconds, both greater than 0, the "
    "on-time at most 20000: enter numbers such as 300 and 100.";
constexpr std::string_view kFiringNeedsTank =
    "The coil is fired at its tap: enter the tank capacitance too.";
constexpr std::string_view kOneTopload =
    "The toroid gives the topload already: clear this field or the toroid's diameters.";
constexpr std::string_view kTubeSize =
    "The tube diameter must be less than the outside diameter: enter a smaller one.";

// The page's fields for the command line's options that take a number, each
// read as the command line reads it: the second opinion's one value beside
// its check box, the target coupling, and the tuning's capacitances. (The
// toroid's two diameters make one option: see ReadToroid.)
struct OptionField {
    const char* name;          // the page's field and the link's
    std::string option;        // "--option=", the value following
    std::string_view refusal;  // the page's message when the command line refuses it
    const char* example;       // a value it takes, for the message of a text that is no number
    bool withSecondOpinion;    // read only when the second opinion is asked for
    void (*take)(driver::CommandLine& to, const driver::CommandLine& from);
};

constexpr const char* kPermittivityName = "formerPermittivity";
constexpr const char* kTargetKName = "targetK";
constexpr const char* kToroidOutsideName = "toroidOutsideDiameter";
constexpr const char* kToroidTubeName = "toroidTubeDiameter";
constexpr const char* kTopCapacitanceName = "topCapacitance";
constexpr const char* kTankCapacitanceName = "tankCapacitance";
constexpr const char* kLeadLengthName = "leadLength";
constexpr const char* kLeadDiameterName = "leadDiameter";
constexpr const char* kInSituName = "inSitu";
constexpr const char* kSecondOpinionName = "secondOpinion";

constexpr std::string_view kLeadRange =
    "The leads' length is a number of inches, 0 or more: enter one such as 24.";
constexpr std::string_view kLeadDiameterRange =
    "The leads' diameter is a number of inches greater than 0: enter one such as 0.25.";
constexpr const char* kTankVoltageName = "tankVoltage";
constexpr const char* kDriveBusName = "driveBus";
constexpr const char* kDriveOnTimeName = "driveOnTime";

const OptionField kOptionFields[] = {
    {kPermittivityName, "--former-permittivity=", kPermittivityRange, "1", true,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.formerPermittivity = from.formerPermittivity;
     }},
    {kTargetKName, "--target-k=", kTargetRange, "0.2", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) { to.targetK = from.targetK; }},
    {kTopCapacitanceName, "--top-capacitance=", kTopRange, "35", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.topCapacitancePf = from.topCapacitancePf;
     }},
    {kTankCapacitanceName, "--tank-capacitance=", kTankRange, "2.2", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.tankCapacitanceNf = from.tankCapacitanceNf;
     }},
    {kLeadLengthName, "--tank-capacitance=1 --lead-length=", kLeadRange, "24", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.leadLengthInches = from.leadLengthInches;
     }},
    {kLeadDiameterName, "--tank-capacitance=1 --lead-length=1 --lead-diameter=", kLeadDiameterRange,
     "0.25", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.leadDiameterInches = from.leadDiameterInches;
     }},
    {kTankVoltageName, "--tank-capacitance=1 --tank-voltage=", kTankVoltageRange, "15", false,
     [](driver::CommandLine& to, const driver::CommandLine& from) {
         to.tankKilovolts = from.tankKilovolts;
     }},
};

// The page's fields of the resonator in place and of the firing's details,
// one per value of each of the command line's options of a group
// (driver::InSituOptions, driver::FiringOptions), so that an option the
// program adds there is a field at once: "--toroid-height=IN" is the field
// toroidHeight, "--strike-rail=D,H" the fields strikeRailD and strikeRailH,
// whose texts make "D,H".
struct OptionValueField {
    std::string name;    // the page's field and the link's
    std::string label;   // "Toroid height", "Strike rail D"
    std::string unit;    // "inches" for IN, else empty
    std::string hint;    // the option's help
    std::string option;  // "toroid-height"
    int part = -1;       // of a pair: 0 or 1; -1: the whole value
    bool number = true;  // a number, read as one (a PROFILE is a word)
};

std::vector<OptionValueField> FieldsOf(const std::vector<driver::OptionInfo>& options) {
    std::vector<OptionValueField> fields;
    for (const driver::OptionInfo& option : options) {
        std::string name;
        std::string label;
        bool upper = false;
        for (const char c : option.name) {
            if (c == '-') {
                upper = true;
                label += ' ';
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            label +=
                label.empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        // Without what it needs, which the page's groups say ("with --in-situ: ").
        std::string hint(option.help);
        const size_t needs = hint.find(": ");
        if (hint.rfind("with ", 0) == 0 && needs != std::string::npos)
            hint = hint.substr(needs + 2);
        if (!hint.empty())
            hint[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(hint[0])));
        const std::string value(option.valueName);
        const size_t comma = value.find(',');
        const bool number = value == "IN" || value == "KHZ" || value == "PF" || value == "NF" ||
                            value == "OHM" || comma != std::string::npos;
        const std::string unit = value == "IN" ? "inches" : "";
        if (comma == std::string::npos) {
            fields.push_back({name, label, unit, hint, std::string(option.name), -1, number});
        } else {
            for (int part = 0; part < 2; ++part) {
                const std::string piece =
                    part == 0 ? value.substr(0, comma) : value.substr(comma + 1);
                fields.push_back({name + piece, label + " " + piece, "", hint,
                                  std::string(option.name), part, true});
            }
        }
    }
    return fields;
}

std::vector<OptionValueField> InSituFields() { return FieldsOf(driver::InSituOptions()); }
std::vector<OptionValueField> FiringFields() { return FieldsOf(driver::FiringOptions()); }

// Records keep their first character for the console's line control.
std::string WithoutControl(std::string_view record) {
    return std::string(record.empty() ? record : record.substr(1));
}

// A field's text; the console reads one line, so a line break ends it.
std::string Text(const val& object, const char* name) {
    const val value = object[name];
    if (!value.isString()) return {};
    const std::string text = value.as<std::string>();
    return text.substr(0, text.find_first_of("\r\n"));
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool IsBlankCharacter(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <typename Number>
bool IsItem(const std::string& text) {
    if constexpr (std::is_same_v<Number, float>) {
        return report::ParseRealItem(text).has_value();
    } else {
        return report::ParseIntegerItem(text).has_value();
    }
}

std::string Example(std::string_view unit) {
    if (unit == "inches") return "0.25";
    if (unit == "turns") return "8";
    if (unit == "pF") return "35";
    return "1";
}

std::string InUnit(std::string_view unit) {
    return unit.empty() ? std::string() : ", in " + std::string(unit);
}

// A field holds one number, typed as a person means it: the console reads
// only the first item of a line (a comma, blank or slash ends it, "r*v" is v)
// and would take "26,5" as 26 and "1.5+3" as 1500, so the page refuses such
// texts with what to type instead. `unit` is the field's ("inches", "turns",
// "pF", or "" for a switch).
template <typename Number>
std::optional<std::string> NotOneNumber(const std::string& line, std::string_view unit,
                                        const std::string& example) {
    const std::string text = Trimmed(line);
    if (IsItem<Number>(text)) {
        // The exponent without its letter: 1.5+3 is 1.5E+3.
        const size_t sign = text.find_first_of("+-", 1);
        const bool exponentLetter = text.find_first_of("EeDd") != std::string::npos;
        if (std::is_same_v<Number, float> && sign != std::string::npos && !exponentLetter) {
            return "This reads as " + text.substr(0, sign) + "E" + text.substr(sign) +
                   ", a power of ten: enter the number itself, such as " + example + ".";
        }
        return std::nullopt;
    }
    const size_t comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos) {
        std::string pointed = text;
        pointed[comma] = '.';
        if (IsItem<float>(pointed)) {
            return std::is_same_v<Number, float>
                       ? "Use a point as the decimal separator: " + pointed
                       : "Enter a whole number, such as " + example + ".";
        }
    }
    // A number followed by a unit or other letters: the number alone.
    for (size_t end = text.size(); end > 0; --end) {
        const std::string number = Trimmed(text.substr(0, end));
        const std::string rest = text.substr(end);
        if (number.empty() || !IsItem<Number>(number)) continue;
        if (rest.find_first_of("0123456789,/*") != std::string::npos) break;
        if (Trimmed(rest).empty() || rest[0] == '+' || rest[0] == '-') break;
        return "Enter the number alone" + InUnit(unit) + ": " + number;
    }
    if (text.find_first_of(",/*") != std::string::npos ||
        std::find_if(text.begin(), text.end(), IsBlankCharacter) != text.end()) {
        return "Enter one number only" + InUnit(unit) + ", such as " + example + ".";
    }
    if constexpr (std::is_same_v<Number, float>) {
        // Digits the console reads as a number, but beyond the largest real.
        std::string normal = text;
        for (char& c : normal) c = (c == 'D' || c == 'd') ? 'e' : c;
        // Only a decimal can be too large: strtod also reads "nan", "inf" and
        // hexadecimal, which the console takes for no number at all.
        const bool decimal = normal.find_first_not_of("+-.0123456789eE") == std::string::npos;
        char* end = nullptr;
        std::strtod(normal.c_str(), &end);
        if (decimal && !normal.empty() && end == normal.c_str() + normal.size()) {
            return std::string("This number is too large: enter one below 3.4E38 in size.");
        }
        return "Not a number: type " + (unit.empty() ? std::string("it") : std::string(unit)) +
               " as a plain number such as " + example + ".";
    }
    return "Not a whole number: type one such as " + example + ".";
}

template <typename Number>
std::optional<std::string> NotOneNumber(const std::string& line, std::string_view unit) {
    return NotOneNumber<Number>(line, unit, Example(unit));
}

// Lengths may be typed in millimetres or centimetres: the page gives the
// console the inches, the typed value read in double and divided by the
// millimetres or centimetres of an inch, as its shortest decimal, which the
// console then reads as it reads any answer. The results stay in inches, and
// so do the settings, which stand for the lines of tavro.ini.
struct LengthUnit {
    const char* value;  // the page's choice and the design's `lengthUnit`
    const char* name;
    double perInch;
};

constexpr LengthUnit kLengthUnits[] = {
    {"in", "inches", 1.0}, {"mm", "millimetres", 25.4}, {"cm", "centimetres", 2.54}};

const LengthUnit& LengthUnitOf(const val& texts) {
    const std::string chosen = Text(texts, "lengthUnit");
    for (const LengthUnit& unit : kLengthUnits) {
        if (chosen == unit.value) return unit;
    }
    return kLengthUnits[0];
}

bool IsLength(std::string_view unit) { return unit == "inches"; }

// The inches of a length `text` typed in `unit`, in its place; the refusal
// when it is not one number.
std::optional<std::string> ToInches(std::string& text, const LengthUnit& unit) {
    if (unit.perInch == 1.0 || IsBlank(text)) return std::nullopt;
    if (auto refusal = NotOneNumber<float>(text, unit.name)) return refusal;
    std::string normal = Trimmed(text);
    for (char& c : normal) c = (c == 'D' || c == 'd') ? 'e' : c;
    text = report::ShortestDecimal(std::strtod(normal.c_str(), nullptr) / unit.perInch);
    return std::nullopt;
}

// What a length typed in another unit gives, shown beside its field.
std::string ShownInches(float inches) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "= %.4f in", double{inches});
    return shown;
}

// Reads one answer line as the console reads it, a real or a whole number
// by the type of `value` (which keeps its value for an empty item), telling
// `console` of the read as the dialogue's reader does. Returns the refusal,
// if any: a blank line, which the console would pass over, or a text that
// is not one number as a person means it (NotOneNumber).
template <typename Number>
std::optional<std::string> ReadAnswer(const std::string& line, Number& value,
                                      report::Console& console, std::string_view unit) {
    if (IsBlank(line)) return std::string(driver::kAnswerNeeded);
    if (auto refusal = NotOneNumber<Number>(line, unit)) return refusal;
    return driver::ReadTypedAnswer(line, value, console);
}

// A console whose text nobody sees, for checking answers.
struct Discarded {
    std::ostringstream text;
    report::Console console{text};
};

// The settings as a user types them (a plain number, so a step of 1 is one
// inch), each in the place of its line of tavro.ini; a blank field keeps the
// built-in value.
struct Settings {
    RunDefaults values;
    std::string fileText;         // tavro.ini holding these values, for the console program
    driver::CommandLine options;  // the second opinion's box, kOptionFields and the toroid
    val messages = val::object();
    val fields = val::object();  // the toroid's diameters typed in another unit: their inches
    bool accepted = true;
};

// The drive's bus and on-time, as the command line's one --drive=VBUS,ON_US;
// both or neither.
void ReadDrive(const val& settings, Settings& out,
               const std::function<void(const char*, std::string_view)>& refuse) {
    const std::string bus = Text(settings, kDriveBusName);
    const std::string on = Text(settings, kDriveOnTimeName);
    if (IsBlank(bus) && IsBlank(on)) return;
    if (IsBlank(bus) || IsBlank(on)) {
        refuse(IsBlank(bus) ? kDriveBusName : kDriveOnTimeName,
               IsBlank(bus) ? "Enter the drive's bus voltage too, or clear its on-time."
                            : "Enter the drive's on-time too, or clear its bus voltage.");
        return;
    }
    bool read = true;
    for (const auto& [name, text] :
         {std::pair(kDriveBusName, bus), std::pair(kDriveOnTimeName, on)}) {
        if (const auto refusal = NotOneNumber<float>(text, "")) {
            refuse(name, *refusal);
            read = false;
        }
    }
    if (!read) return;
    const auto parsed = driver::ParseCommandLine(std::vector<std::string>{
        "--tank-capacitance=1", "--drive=" + Trimmed(bus) + "," + Trimmed(on)});
    if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
        out.options.drive = line->drive;
    } else {
        refuse(kDriveOnTimeName, kDriveRange);
    }
}

// The toroid's outside and tube diameters, lengths in the form's unit, as
// the command line's one --toroid=OD,d in inches; both or neither.
void ReadToroid(const val& settings, Settings& out,
                const std::function<void(const char*, std::string_view)>& refuse) {
    const LengthUnit& unit = LengthUnitOf(settings);
    const std::string sizeNeeded =
        "The toroid's diameters are numbers greater than 0: enter one in " +
        std::string(unit.name) + ".";
    const char* names[2] = {kToroidOutsideName, kToroidTubeName};
    std::string texts[2] = {Text(settings, names[0]), Text(settings, names[1])};
    if (IsBlank(texts[0]) && IsBlank(texts[1])) return;
    for (int i = 0; i < 2; ++i) {
        if (IsBlank(texts[i])) {
            refuse(names[i], i == 0 ? "Enter the toroid's outside diameter too, or clear its "
                                      "tube diameter."
                                    : "Enter the toroid's tube diameter too, or clear its "
                                      "outside diameter.");
            return;
        }
    }
    float inches[2] = {0, 0};
    bool read = true;
    for (int i = 0; i < 2; ++i) {
        std::optional<std::string> refusal = ToInches(texts[i], unit);
        if (!refusal) refusal = NotOneNumber<float>(texts[i], "inches");
        const std::optional<float> value = report::ParseRealItem(Trimmed(texts[i]));
        if (!refusal && !(value && *value > 0)) refusal = sizeNeeded;
        if (refusal) {
            refuse(names[i], *refusal);
            read = false;
            continue;
        }
        inches[i] = *value;
        if (unit.perInch != 1.0) {
            val field = val::object();
            field.set("inches", texts[i]);
            field.set("shown", ShownInches(*value));
            out.fields.set(names[i], field);
        }
    }
    if (!read) return;
    const auto parsed = driver::ParseCommandLine(
        std::vector<std::string>{"--toroid=" + Trimmed(texts[0]) + "," + Trimmed(texts[1])});
    if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
        out.options.toroid = line->toroid;
    } else if (inches[1] >= inches[0]) {
        refuse(names[1], kTubeSize);
    } else {
        refuse(names[0], sizeNeeded);
    }
}

// A check box of the page, "1" ticked and "0" or nothing cleared, as the
// link keeps it. Any other value (a link typed or edited by hand) is refused
// rather than taken for a cleared box.
bool ReadSwitch(const val& settings, const char* name,
                const std::function<void(const char*, std::string_view)>& refuse) {
    const std::string text = Text(settings, name);
    if (text == "1") return true;
    if (!text.empty() && text != "0") {
        refuse(name, "The link sets this box to " + report::QuotedText(text) +
                         ": it is 1 (ticked) or 0 (cleared). Tick the box or clear it.");
    }
    return false;
}

// The arguments of a group's fields that hold a value, each read as the
// command line reads its option: alone, beside `beside` (the options it
// needs), its refusal the command line's message.
std::vector<std::string> FieldArguments(
    const val& settings, const std::vector<OptionValueField>& fields,
    const std::vector<std::string>& beside,
    const std::function<void(const char*, std::string_view)>& refuse) {
    std::vector<std::string> arguments;
    for (size_t i = 0; i < fields.size(); ++i) {
        const OptionValueField& field = fields[i];
        if (field.part == 1) continue;  // read with its first part
        std::string text = Trimmed(Text(settings, field.name.c_str()));
        const char* name = field.name.c_str();
        if (field.part == 0) {
            const std::string second = Trimmed(Text(settings, fields[i + 1].name.c_str()));
            if (text.empty() != second.empty()) {
                refuse(text.empty() ? name : fields[i + 1].name.c_str(),
                       "Enter both values of " + field.label.substr(0, field.label.rfind(' ')) +
                           ", or neither.");
                continue;
            }
            if (text.empty()) continue;
            if (auto refusal = NotOneNumber<float>(text, field.unit)) {
                refuse(name, *refusal);
                continue;
            }
            if (auto refusal = NotOneNumber<float>(second, field.unit)) {
                refuse(fields[i + 1].name.c_str(), *refusal);
                continue;
            }
            text += "," + second;
        } else {
            if (text.empty()) continue;
            // A number, or the word an option takes in its place
            // (--field-elevation=none).
            if (field.number && text != "none") {
                if (auto refusal = NotOneNumber<float>(text, field.unit)) {
                    refuse(name, *refusal);
                    continue;
                }
            }
        }
        const std::string argument = "--" + field.option + "=" + text;
        std::vector<std::string> alone = beside;
        alone.push_back(argument);
        const auto parsed = driver::ParseCommandLine(alone);
        if (const auto* usage = std::get_if<driver::UsageError>(&parsed)) {
            std::string message = usage->message;
            if (!message.empty()) message[0] = static_cast<char>(std::toupper(message[0]));
            refuse(name, message + ".");
            continue;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

// The resonator in place: its box and, when it is ticked, its fields; the
// options read become the run's, those of the other fields are set on top of
// them.
void ReadInSitu(const val& settings, Settings& out,
                const std::function<void(const char*, std::string_view)>& refuse) {
    if (!ReadSwitch(settings, kInSituName, refuse)) return;
    // The toroid stands in for the one the toroid's fields give, read later.
    std::vector<std::string> arguments = {"--in-situ", "--toroid=2,1"};
    for (std::string& argument : FieldArguments(settings, InSituFields(), arguments, refuse)) {
        arguments.push_back(std::move(argument));
    }
    const auto parsed = driver::ParseCommandLine(arguments);
    if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
        out.options = *line;
        out.options.toroid.reset();
    }
}

// The firing's details: each field read beside a tank, a tank voltage and a
// drive standing in for the run's, which are checked against them after.
void ReadFiringDetails(const val& settings, Settings& out,
                       const std::function<void(const char*, std::string_view)>& refuse) {
    std::vector<std::string> arguments = {"--tank-capacitance=1", "--tank-voltage=1",
                                          "--drive=1,1"};
    for (std::string& argument : FieldArguments(settings, FiringFields(), arguments, refuse)) {
        arguments.push_back(std::move(argument));
    }
    const auto parsed = driver::ParseCommandLine(arguments);
    if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
        out.options.gapOhms = line->gapOhms;
        out.options.fireElevationInches = line->fireElevationInches;
        out.options.quench = line->quench;
        out.options.driveMode = line->driveMode;
        out.options.measuredModesKilohertz = line->measuredModesKilohertz;
    }
}

Settings ReadSettings(const val& settings) {
    Settings out;
    auto refuse = [&](const char* name, std::string_view message) {
        out.messages.set(name, std::string(message));
        out.accepted = false;
    };
    Discarded discarded;
    for (const driver::Setting& setting : driver::kSettings) {
        const std::string text = Text(settings, setting.name);
        const bool typed = !IsBlank(text);
        if (setting.real != nullptr) {
            float& value = out.values.*setting.real;
            if (typed) {
                if (const auto refusal = ReadAnswer(text, value, discarded.console, setting.unit)) {
                    refuse(setting.name, *refusal);
                } else if (setting.real == &RunDefaults::elevationStep && value == 0.0f) {
                    refuse(setting.name, driver::kStepZero);
                }
            }
            // Nine significant digits give the float back exactly, with its
            // decimal point, in at most 16 columns.
            char line[32];
            std::snprintf(line, sizeof line, "%.8E\r\n", double{value});
            out.fileText += line;
        } else {
            int32_t& value = out.values.*setting.whole;
            if (typed) {
                if (const auto refusal = ReadAnswer(text, value, discarded.console, setting.unit)) {
                    refuse(setting.name, *refusal);
                } else if (value < -9999 || value > 99999) {
                    refuse(setting.name, kSwitchRange);
                }
            }
            out.fileText += std::to_string(value) + "\r\n";
        }
    }
    // The options beside the settings, each read as the command line reads
    // it; the former's permittivity counts only when the box is ticked.
    ReadInSitu(settings, out, refuse);
    out.options.secondOpinion = ReadSwitch(settings, kSecondOpinionName, refuse);
    ReadToroid(settings, out, refuse);
    for (const OptionField& option : kOptionFields) {
        const std::string text = Text(settings, option.name);
        if (IsBlank(text) || (option.withSecondOpinion && !out.options.secondOpinion)) continue;
        if (const auto refusal = NotOneNumber<float>(text, "", option.example)) {
            refuse(option.name, *refusal);
            continue;
        }
        std::vector<std::string> arguments;  // "--a=1 --b=TEXT": the option with those it needs
        std::istringstream words(option.option + Trimmed(text));
        for (std::string word; words >> word;) arguments.push_back(word);
        const auto parsed = driver::ParseCommandLine(arguments);
        if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
            option.take(out.options, *line);
        } else {
            refuse(option.name, option.refusal);
        }
    }
    ReadDrive(settings, out, refuse);
    ReadFiringDetails(settings, out, refuse);
    // One topload, as on the command line.
    if (out.options.topCapacitancePf && out.options.toroid) {
        refuse(kTopCapacitanceName, kOneTopload);
    }
    // What the leads and the resonator in place need, as the command line
    // asks for it.
    if (out.options.leadLengthInches && !out.options.tankCapacitanceNf) {
        refuse(kLeadLengthName, "The leads go to the tank capacitor: enter its capacitance too.");
    }
    if (out.options.leadDiameterInches && !out.options.leadLengthInches) {
        refuse(kLeadDiameterName, "Enter the leads' length too, or clear their diameter.");
    }
    if (out.options.inSitu && out.options.topCapacitancePf) {
        refuse(kTopCapacitanceName,
               "In place, the topload is a toroid, whose size places it: enter its diameters "
               "instead.");
    }
    if (out.options.toroidHeightInches && !out.options.toroid) {
        refuse("toroidHeight", "The toroid's height needs the toroid: enter its diameters too.");
    }
    // The firing is the tap's, and each detail needs what it details, as on
    // the command line.
    const driver::CommandLine& o = out.options;
    if (!o.tankCapacitanceNf) {
        if (o.tankKilovolts) refuse(kTankVoltageName, kFiringNeedsTank);
        if (o.drive) refuse(kDriveBusName, kFiringNeedsTank);
        if (o.gapOhms) refuse("gapResistance", kFiringNeedsTank);
        if (o.measuredModesKilohertz) refuse("measuredModesF1", kFiringNeedsTank);
    }
    if (o.quench && !o.tankKilovolts) {
        refuse("quench", "The quench is the spark gap's: enter the tank voltage too.");
    }
    if (o.driveMode && !o.drive) {
        refuse("driveMode", "The mode is the drive's: enter its bus voltage and on-time too.");
    }
    if (o.fireElevationInches && !o.tankKilovolts && !o.drive) {
        refuse("fireElevation",
               "The coil is fired by the tank voltage or the drive: enter one too.");
    }
    return out;
}

// The design's answers read in the dialogue's order, each checked as the
// console checks it, `console` told of each read as the dialogue's would be.
// `answers` gets the text the console would be typed. Each field gets its
// status: "accepted"; "empty" or "refused" with its message; or "waiting"
// when its check would read an earlier answer of its chain that is empty,
// refused or itself waiting (or, for the last elevation, a refused step):
// it is checked once those are accepted, as the console checks each answer
// against the answers accepted before it. A text that is not one number is
// refused whatever comes before it, its reading depending on nothing else
// (`reading` is then true).
struct Design {
    CoilInputs inputs;
    std::string answers;
    val messages = val::object();
    val fields = val::object();
    bool accepted = true;
};

void SetStatus(Design& out, const char* name, const char* status, const std::string& message,
               bool reading = false) {
    val field = val::object();
    field.set("status", std::string(status));
    field.set("message", message);
    field.set("reading", reading);
    out.fields.set(name, field);
    if (!message.empty()) out.messages.set(name, message);
    if (std::string_view(status) != "accepted") out.accepted = false;
}

Design ReadDesign(const val& design, float elevationStep, bool stepAccepted,
                  report::Console& console) {
    Design out;
    const LengthUnit& lengthUnit = LengthUnitOf(design);
    const std::string shape = Text(design, "coilType");
    report::WriteGreeting(console);
    const bool read = !ReadAnswer(shape, out.inputs.coilType, console, "");
    if (!read || inductance::FindPrimaryShape(out.inputs.coilType) == nullptr) {
        SetStatus(out, "coilType", "refused", std::string(kShapeNeeded));
        return out;
    }
    SetStatus(out, "coilType", "accepted", "");
    out.answers = shape + "\n";
    bool heldUp[3] = {false, false, false};  // by AnswerChain
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, out.inputs.coilType)) continue;
        bool& chainHeldUp = heldUp[static_cast<int>(question.chain)];
        std::string text = Text(design, question.name);
        report::WriteRecords(console, question.words);
        float value = out.inputs.*question.answer;
        const bool converted = IsLength(question.unit) && lengthUnit.perInch != 1.0;
        std::optional<std::string> refusal = converted ? ToInches(text, lengthUnit) : std::nullopt;
        if (!refusal) refusal = ReadAnswer(text, value, console, question.unit);
        // Of the settings, the last elevation's check alone reads the step.
        const bool waiting =
            chainHeldUp || (question.check == driver::Question::kLastElevation && !stepAccepted);
        if (IsBlank(text)) {
            SetStatus(out, question.name, "empty", *refusal);
        } else if (refusal) {
            SetStatus(out, question.name, "refused", *refusal, true);
        } else if (waiting) {
            SetStatus(out, question.name, "waiting", "");
        } else if ((refusal = driver::TakeAnswer(question, value, out.inputs, elevationStep,
                                                 driver::KeptRows{true, true, true}))) {
            SetStatus(out, question.name, "refused", WithoutControl(*refusal));
        } else {
            SetStatus(out, question.name, "accepted", "");
        }
        if (converted && !refusal) {
            out.fields[question.name].set("inches", text);
            out.fields[question.name].set("shown", ShownInches(value));
        }
        // A wire's nearest gauge in the program's gauge model, for the
        // page's figures (the report names the secondary's alone).
        const bool wire = question.answer == &CoilInputs::primaryWireDiameter ||
                          question.answer == &CoilInputs::secondaryWireDiameter;
        if (wire && !refusal)
            out.fields[question.name].set("gauge", resonator::NearestGauge(value));
        if (out.fields[question.name]["status"].as<std::string>() != "accepted") chainHeldUp = true;
        out.answers += text + "\n";
    }
    driver::TakeEnteredCopies(out.inputs);
    return out;
}

val Bytes(const std::string& bytes) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const uint8_t*>(bytes.data())))
        .call<val>("slice");
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each run works in a fresh, empty folder of the module's in-memory file
// system, where it leaves its files.
class RunFolder {
public:
    RunFolder() {
        static int runs = 0;
        path_ = "/runs/" + std::to_string(++runs);
        mkdir("/runs", 0700);
        mkdir(path_.c_str(), 0700);
        chdir(path_.c_str());
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() {
        chdir("/");
        for (const std::string& name : Names()) unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }

    // Every file the run left but `except`, {name, bytes} each.
    val Files(std::string_view except = {}) const {
        val files = val::array();
        for (const std::string& name : Names()) {
            if (name == except) continue;
            val file = val::object();
            file.set("name", name);
            file.set("bytes", Bytes(ReadFile(path_ + "/" + name)));
            files.call<void>("push", file);
        }
        return files;
    }

private:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

    std::string path_;
};

// The sweep's progress for `onProgress` (may be undefined), called with
// pass, passes and the share of the pass done. The page shows whole percents
// of the sweep: JavaScript is called only when the pass or the percent
// changes, not after every chunk.
filament::SweepObserver ProgressOf(const val& onProgress) {
    if (onProgress.isUndefined() || onProgress.isNull()) return {};
    return [onProgress, lastPass = int32_t{0}, lastPercent = -1.0](int32_t pass, int32_t passes,
                                                                   double share) mutable {
        const double percent = std::floor((static_cast<double>(pass - 1) + share) / passes * 100.0);
        if (pass == lastPass && percent == lastPercent) return;
        lastPass = pass;
        lastPercent = percent;
        onProgress(pass, passes, share);
    };
}

// The data views of a run, from the results value the report is written
// from: the JSON document, the sweep as CSV and the plot.
val ViewsOf(const CoilInputs& inputs, const RunDefaults& settings, const RunResults& results,
            const RunAdditions& additions) {
    const auto text = [&](report::View view) {
        return report::RunViewText(view, inputs, settings, results, additions);
    };
    val views = val::object();
    views.set("json", text(report::View::kJson));
    views.set("csv", text(report::View::kCsv));
    views.set("svg", text(report::View::kPlot));
    if (additions.firingAsked) views.set("firingSvg", text(report::View::kFiringPlot));
    return views;
}

// The run of an accepted design, after its dialogue on `console`: the
// report to the console and the results file `resultsName` as the console
// program writes them, the calculation on one thread, or each pass's sum
// taken from `passSum` when it is given. Returns the exit status, the text of
// standard error (the tuning's warnings, the error report), the results file
// {name, bytes} (null when the run failed) and the views (null before the
// calculation is done). `planned`: the additions' planned parts to take (see
// ComputeAdditions), or null; `computed`, when given, receives the additions
// worked out.
val RunAccepted(const CoilInputs& inputs, const Settings& settings, report::Console& console,
                const std::string& resultsName, const val& onProgress,
                const filament::PassSum& passSum, const RunAdditions* planned = nullptr,
                std::optional<RunAdditions>* computed = nullptr) {
    const RunFolder folder;
    std::istringstream noMoreInput;  // the name is given: nothing more is read
    report::ConsoleReader reader(noMoreInput, console);
    report::ResultsFile file(resultsName, console, reader, {});
    report::Outputs both{console, file};
    std::ostringstream err;
    val views = val::null();
    int status = 0;
    try {
        report::WriteFileNameAdvice(console);
        report::WriteBanner(file);
        report::WriteCalculationNotice(console);
        report::WritePrimaryTitle(both, inputs.coilType);
        report::ResultsReport report(both);
        calculation::CalculationOptions options;
        options.threads.count = 1;  // the page's core has one thread
        options.sweepObserver = ProgressOf(onProgress);
        options.passSum = passSum;
        const RunResults results =
            calculation::Calculate(inputs, settings.values, options, &report);
        // The additions the options ask for, then the rest of the report, as
        // the command line's run, the tuning's warnings with the error report.
        const RunAdditions additions =
            calculation::ComputeAdditions(inputs, settings.values, results, options,
                                          driver::AdditionRequestsOf(settings.options), planned);
        if (computed != nullptr) *computed = additions;
        report::WriteRunEnd(report, console, err, inputs.coilType, results, additions);
        views = ViewsOf(inputs, settings.values, results, additions);
        file.Close();
        report::WriteClosingMessage(console);
        console.WriteStop();
        file.Commit();
    } catch (const report::RunTimeError& error) {
        console.Flush();
        report::WriteRunTimeErrorReport(err, error);
        status = 1;
    } catch (const std::bad_alloc&) {
        console.Flush();
        report::WriteRunTimeErrorReport(
            err, report::RunTimeError("allocating memory for the calculation",
                                      "not enough memory for coils of this many turns"));
        status = 1;
    }
    const val files = folder.Files();
    val result = val::object();
    result.set("status", status);
    result.set("error", err.str());
    result.set("resultsFile",
               status == 0 && files["length"].as<unsigned>() == 1 ? files[0] : val::null());
    result.set("views", views);
    return result;
}

// The results file's name as the page gives it to the program, as the
// command line's operand: kept as the program keeps a name (without the
// blanks around it; the recommended name when blank), and refused where the
// program would cut it or where the run's file would not be the download:
// a folder in the name, a name that is a folder, or the settings file's.
constexpr size_t kOperandNameLimit = 80;  // bytes the program keeps of its operand
constexpr const char* kRecommendedName = "result.dat";

struct ResultsName {
    std::string name;
    std::string message;  // empty when accepted
};

ResultsName ReadResultsName(const std::string& typed) {
    ResultsName out{Trimmed(typed), {}};
    if (out.name.empty()) out.name = kRecommendedName;
    if (out.name.find('\0') != std::string::npos) {
        out.message = "A file name cannot hold a NUL byte: enter another name.";
    } else if (out.name.size() > kOperandNameLimit) {
        out.message = "The program keeps at most " + std::to_string(kOperandNameLimit) +
                      " bytes of a file name: enter a shorter name.";
    } else if (out.name.find('/') != std::string::npos || out.name == "." || out.name == "..") {
        out.message = "Enter a file name alone, without a folder: the file is downloaded.";
    } else if (out.name == driver::kDefaultsFileName) {
        out.message = std::string(driver::kDefaultsFileName) +
                      " is the settings file's name: enter another name.";
    }
    return out;
}

// {accepted, messages, fields, resultsName}: the messages of the answers,
// the settings and the results file's name by field name (the console's own
// refusal texts, or the page's for a text that is not one number), each
// answer's status (ReadDesign) and the name the results file gets.
val Outcome(const Design& checked, const Settings& read, const ResultsName& name) {
    val messages = checked.messages;
    val fields = checked.fields;
    const val assign = val::global("Object")["assign"];
    assign(messages, read.messages);
    assign(fields, read.fields);
    if (!name.message.empty()) messages.set("resultsName", name.message);
    val result = val::object();
    result.set("accepted", checked.accepted && read.accepted && name.message.empty());
    result.set("messages", messages);
    result.set("fields", fields);
    result.set("resultsName", name.name);
    return result;
}

// {name, message}: the results file's name alone, as ReadResultsName keeps
// or refuses it, for the page's check on leaving the field.
val CheckResultsName(const std::string& typed) {
    const ResultsName name = ReadResultsName(typed);
    val result = val::object();
    result.set("name", name.name);
    result.set("message", name.message);
    return result;
}

// A figure of the results as the console writes one in a sentence (the
// report's rounding and decimals, its column of 12 filled with asterisks
// when the figure is wider), for the page's summary, figures and tables; a
// whole number without the point the console's columns end it with.
std::string FixedText(double value, int decimals) {
    std::string text = report::InSentence64(value, std::clamp(decimals, 0, 10));
    if (text.back() == '.') text.pop_back();
    return text;
}

bool StepAccepted(const Settings& read) { return read.messages["elevationStep"].isUndefined(); }

// Checks a design, its settings and the results file's name as the page
// holds them (every value a text, by its field's name). Returns Outcome.
val CheckDesign(const val& design, const val& settings, const std::string& resultsName) {
    const Settings read = ReadSettings(settings);
    Discarded discarded;
    const Design checked =
        ReadDesign(design, read.values.elevationStep, StepAccepted(read), discarded.console);
    val result = Outcome(checked, read, ReadResultsName(resultsName));
    // The dialogue's answers file of the design, for the page to offer.
    if (checked.accepted) result.set("answers", checked.answers);
    return result;
}

// The form's fields of a dialogue's answers file (as examples/*.answers):
// {coilType, fields: {name: text}}, each answer as typed, blank lines passed
// over as the console passes over them; or {message} when the file does not
// begin with a shape of 1 to 3 or ends before the shape's last answer.
val DesignOfAnswers(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsBlank(line)) lines.push_back(Trimmed(line));
    }
    val result = val::object();
    int32_t coilType = 0;
    Discarded discarded;
    if (lines.empty() || driver::ReadTypedAnswer(lines[0], coilType, discarded.console) ||
        inductance::FindPrimaryShape(coilType) == nullptr) {
        result.set("message", std::string("This file does not begin with a primary shape of 1 to "
                                          "3: it is not a dialogue's answers file."));
        return result;
    }
    val fields = val::object();
    size_t next = 1;
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, coilType)) continue;
        if (next >= lines.size()) {
            result.set("message", "This answers file ends before the " +
                                      std::string(question.label) + " is answered.");
            return result;
        }
        fields.set(question.name, lines[next++]);
    }
    result.set("coilType", std::to_string(coilType));
    result.set("fields", fields);
    return result;
}

// Runs a design from the page: the answers, settings and name checked
// first; when any is refused, nothing runs and `ran` is false. `resultsName`
// names the results file as the command line's operand would; `onProgress`
// as for ProgressOf; the passes' sums taken from `passSum` when it is given.
// The result holds the Outcome, the run's (RunAccepted) with the console's
// bytes, and `answers` and `settingsFile`, the standard input and tavro.ini
// on which the console program gives the same run.
val RunDesignWith(const val& design, const val& settings, const std::string& resultsName,
                  const val& onProgress, const filament::PassSum& passSum,
                  const RunAdditions* planned = nullptr) {
    const Settings read = ReadSettings(settings);
    std::ostringstream consoleText;
    report::Console console(consoleText);
    const Design checked =
        ReadDesign(design, read.values.elevationStep, StepAccepted(read), console);
    const ResultsName name = ReadResultsName(resultsName);
    const val outcome = Outcome(checked, read, name);
    const bool accepted = outcome["accepted"].as<bool>();
    val result = accepted ? RunAccepted(checked.inputs, read, console, name.name, onProgress,
                                        passSum, planned)
                          : val::object();
    if (accepted) result.set("console", Bytes(consoleText.str()));
    result.set("ran", accepted);
    for (const char* member : {"accepted", "messages", "fields", "resultsName"}) {
        result.set(member, outcome[member]);
    }
    result.set("answers", checked.answers);
    result.set("settingsFile", read.fileText);
    return result;
}

val RunDesign(const val& design, const val& settings, const std::string& resultsName,
              const val& onProgress) {
    return RunDesignWith(design, settings, resultsName, onProgress, {});
}

// The page's run on several workers, each with an instance of this core:
// one instance plans the sweep (PlanSweep), every instance sums lane blocks
// of its passes (SumBlocks), the page adds each pass's sums up in the
// secondary's order, and the planning instance writes the run with those
// totals (FinishDesign). The totals are the ones a single instance forms, so
// the run's bytes are too, for any number of workers.

// The additions' parts that no sum enters (the tuning's tap search, the
// field model in place), as the plan of a job worked them out: the job's
// finishing run, on the same instance, takes them instead of working them out
// a second time while the other workers wait.
struct PlannedAdditions {
    std::string job;  // the design, settings and name of the job, as JSON
    RunAdditions additions;
};

std::optional<PlannedAdditions>& Planned() {
    static std::optional<PlannedAdditions> planned;
    return planned;
}

std::string JobText(const val& design, const val& settings, const std::string& resultsName) {
    const val json = val::global("JSON");
    const val text = val::global("String");
    return text(json.call<val>("stringify", design)).as<std::string>() + '\n' +
           text(json.call<val>("stringify", settings)).as<std::string>() + '\n' + resultsName;
}

// A pass as handed to the workers: the answers' turns, the swept lengths in
// inches as the passes before it left them, and its elevation.
val PassToSum(const CoilInputs& inputs, const filament::SweptLengths& inches, float elevation) {
    const filament::PassGeometry pass = filament::PlanPass(inches, elevation, inputs);
    val lengths = val::array();
    for (const float length :
         {inches.primaryInnerDiameter, inches.primaryOuterDiameter, inches.primaryHeight,
          inches.secondaryDiameter, inches.secondaryHeight}) {
        lengths.call<void>("push", length);
    }
    val out = val::object();
    out.set("primaryTurns", inputs.primaryTurns);
    out.set("secondaryTurns", inputs.secondaryTurns);
    out.set("lengths", lengths);
    out.set("elevation", elevation);
    out.set("blocks", filament::MutualInductanceKernel::LaneBlocks(pass.secondary.segmentCount));
    out.set("primaryPieces", pass.primary.segmentCount);
    return out;
}

// The passes a run of the design will sum, in order, each as PassToSum: the
// run itself made with every sum taken as 0 and its report thrown away, so
// that the passes are exactly the ones the run asks for (none when the
// design is refused or the run fails before its sweep). The second opinion,
// which sums no pass, and the target's search, which the finishing run makes
// with passes of its own, are left out. `withAdditions`: the sweep at the
// tuning's tap too, after the run's own, and the additions' planned parts
// kept for the finishing run (Planned); without, the run's own sweep alone,
// which needs no tuning.
val PlanPasses(const val& design, const val& settings, const std::string& resultsName,
               bool withAdditions) {
    if (withAdditions) Planned().reset();
    val passes = val::array();
    Settings read = ReadSettings(settings);
    Discarded discarded;
    const Design checked =
        ReadDesign(design, read.values.elevationStep, StepAccepted(read), discarded.console);
    const ResultsName name = ReadResultsName(resultsName);
    if (checked.accepted && read.accepted && name.message.empty()) {
        read.options.secondOpinion = false;
        read.options.targetK.reset();
        if (!withAdditions) {
            read.options.toroid.reset();
            read.options.topCapacitancePf.reset();
            read.options.tankCapacitanceNf.reset();
        }
        std::optional<RunAdditions> additions;
        RunAccepted(
            checked.inputs, read, discarded.console, name.name, val::undefined(),
            [&](const CoilInputs& answers, const filament::SweptLengths& inches, float elevation) {
                passes.call<void>("push", PassToSum(answers, inches, elevation));
                return 0.0;
            },
            nullptr, &additions);
        if (withAdditions && additions) {
            Planned() = PlannedAdditions{JobText(design, settings, resultsName), *additions};
        }
    }
    return passes;
}

// Whether the tap in place waits for the run's own sweep: with a target K
// and no field elevation given, the primary stands in the field at the
// target-K elevation that the sweep's sums decide, so neither the resonance
// in place nor its tap can be planned before them.
bool TapWaitsForTheSweep(const Settings& read) {
    const driver::CommandLine& o = read.options;
    return o.inSitu && o.targetK && o.primaryInField && !o.fieldElevationInches;
}

// The run's own sweep (PlanPasses without the additions): the workers start
// on it at once.
val PlanSweep(const val& design, const val& settings, const std::string& resultsName) {
    return PlanPasses(design, settings, resultsName, false);
}

// The passes of the additions' sweeps (the sweep at the tuning's tap), those
// of the whole plan after the run's own `sweepPasses`: worked out on one
// worker while the others sum the run's own sweep.
val PlanAdditions(const val& design, const val& settings, const std::string& resultsName,
                  int32_t sweepPasses) {
    const val passes = PlanPasses(design, settings, resultsName, true);
    if (TapWaitsForTheSweep(ReadSettings(settings))) return val::array();
    return passes.call<val>("slice", sweepPasses);
}

// One pass summed here, on this thread (the same M, bit for bit, as the
// workers' blocks added in order): for the passes no plan could hold.
double SumPassHere(const CoilInputs& answers, const filament::SweptLengths& inches,
                   float elevation) {
    const filament::PassGeometry geometry = filament::PlanPass(inches, elevation, answers);
    filament::SegmentStore store;
    filament::MutualInductanceKernel kernel{1};
    return filament::SumPass(geometry, answers.secondaryTurns, store, kernel);
}

// The sums over the primary of the secondary's pieces in lane blocks
// [blockBegin, blockEnd) of `pass` (as PassToSum), in order, as a
// Float64Array; null when the memory for them cannot be had. The pass's
// primary chain, the kernel and its tables of the secondary's angles are
// kept for the next call, which is mostly of the same pass.
val SumBlocks(const val& pass, int32_t blockBegin, int32_t blockEnd) {
    struct Summer {
        std::vector<float> key;  // the pass whose primary chain is in the store, if any
        filament::PassGeometry geometry{};
        float secondaryTurns = 0;
        filament::SegmentStore store;
        filament::MutualInductanceKernel kernel{1};
    };
    static std::unique_ptr<Summer> summer;
    try {
        const val lengths = pass["lengths"];
        std::vector<float> key{pass["primaryTurns"].as<float>(), pass["secondaryTurns"].as<float>(),
                               pass["elevation"].as<float>()};
        for (unsigned i = 0; i < 5; ++i) key.push_back(lengths[i].as<float>());
        if (!summer) summer = std::make_unique<Summer>();
        // Compared bit for bit: a length of -0 is not the pass of a length of 0.
        if (summer->key.size() != key.size() ||
            std::memcmp(key.data(), summer->key.data(), key.size() * sizeof(float)) != 0) {
            CoilInputs turns;
            turns.primaryTurns = key[0];
            turns.secondaryTurns = key[1];
            const filament::SweptLengths inches{key[3], key[4], key[5], key[6], key[7]};
            summer->geometry = filament::PlanPass(inches, key[2], turns);
            summer->secondaryTurns = turns.secondaryTurns;
            filament::BuildPrimaryChain(summer->geometry.primary, summer->store);
            summer->key = key;
        }
        const filament::PassGeometry& geometry = summer->geometry;
        summer->kernel.SumBlocks(geometry.primary, summer->store, geometry.secondary,
                                 geometry.centimetres.secondaryHeight, summer->secondaryTurns,
                                 geometry.positionCm, blockBegin, blockEnd);
        const std::span<const double> inner = summer->kernel.InnerSums();
        const auto lane = [&](int32_t block) {
            return std::min(static_cast<size_t>(std::max(block, 0)) * filament::kLaneBlock,
                            inner.size());
        };
        const size_t begin = lane(blockBegin);
        const size_t end = std::max(begin, lane(blockEnd));
        return val(emscripten::typed_memory_view(end - begin, inner.data() + begin))
            .call<val>("slice");
    } catch (const std::bad_alloc&) {
        summer.reset();
        return val::null();
    }
}

// RunDesign with the passes' sums from the workers: `sums` holds each pass's
// total in cm, in pass order, the page's addition of SumBlocks; a pass
// without one (null) is a pass whose memory could not be had.
val FinishDesign(const val& design, const val& settings, const std::string& resultsName,
                 const val& sums) {
    const std::optional<PlannedAdditions>& planned = Planned();
    const bool samePlan = planned && planned->job == JobText(design, settings, resultsName);
    uint32_t next = 0;
    const auto summed = sums["length"].as<uint32_t>();
    return RunDesignWith(
        design, settings, resultsName, val::undefined(),
        [&](const CoilInputs& answers, const filament::SweptLengths& inches, float elevation) {
            // Past the plan: the sweep at a tap in place that waited for the
            // run's own sums (TapWaitsForTheSweep).
            if (next >= summed) return SumPassHere(answers, inches, elevation);
            const val sum = sums[next++];
            if (!sum.isNumber()) throw std::bad_alloc();
            return filament::MutualInductanceKernel::Microhenries(sum.as<double>());
        },
        samePlan ? &planned->additions : nullptr);
}

// The whole console program, for comparing this build with the native one:
// `arguments` as on the command line, `answers` as its standard input,
// `files` ({name, text} each: tavro.ini, or a file the run will replace)
// laid in its working folder first. Returns the exit status, the console's
// and the error report's text and every file the run leaves (tavro.ini
// aside).
val RunConsole(const val& arguments, const std::string& answers, const val& files) {
    const RunFolder folder;
    const auto fileCount = files.isArray() ? files["length"].as<unsigned>() : 0u;
    for (unsigned i = 0; i < fileCount; ++i) {
        std::ofstream(files[i]["name"].as<std::string>(), std::ios::binary)
            << files[i]["text"].as<std::string>();
    }
    std::vector<std::string> args;
    const auto count = arguments.isArray() ? arguments["length"].as<unsigned>() : 0u;
    for (unsigned i = 0; i < count; ++i) args.push_back(arguments[i].as<std::string>());

    std::istringstream in(answers);
    std::ostringstream out;
    std::ostringstream err;
    driver::RunOptions environment;
    environment.threadsSetting = "1";  // the core has one thread
    const int status = driver::RunProgram(args, in, out, err, environment);

    val result = val::object();
    result.set("status", status);
    result.set("console", Bytes(out.str()));
    result.set("error", err.str());
    result.set("files", folder.Files(driver::kDefaultsFileName));
    return result;
}

// A question's words as one hint: its records' texts, a record that starts
// with a capital letter being a new sentence.
std::string HintOf(report::RecordLayout words) {
    report::RecordCollector records;
    report::WriteRecords(records, words);
    std::string hint;
    for (const std::string& record : records.records) {
        std::string text = WithoutControl(record);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        if (!hint.empty()) hint += std::isupper(static_cast<unsigned char>(text[0])) ? ". " : " ";
        hint += text;
    }
    return hint;
}

// A built-in real as the form shows it: its shortest digits, with a point.
std::string BuiltInText(double value, bool is32Bit) {
    std::string text = is32Bit ? report::ShortestDecimal(static_cast<float>(value))
                               : report::ShortestDecimal(value);
    if (text.find_first_of(".Ee") == std::string::npos) text += ".0";
    return text;
}

val Field(const char* name, const char* label, const char* unit, const std::string& hint) {
    val field = val::object();
    field.set("name", std::string(name));
    field.set("label", std::string(label));
    field.set("unit", std::string(unit));
    field.set("hint", hint);
    return field;
}

// The wire gauges of the program's gauge model, thickest first, each with
// its diameter as a text for each length unit: the shortest text that the
// page, converting it to inches as it converts any length, gives the console
// as the gauge's own 32-bit diameter.
val Gauges() {
    val gauges = val::array();
    for (int32_t gauge = resonator::kThickestGauge; gauge <= resonator::kThinnestGauge; ++gauge) {
        const float inches = resonator::GaugeDiameter(gauge);
        val entry = val::object();
        entry.set("gauge", gauge);
        for (const LengthUnit& unit : kLengthUnits) {
            std::string text = report::ShortestDecimal(inches);
            for (int digits = 1; unit.perInch != 1.0 && digits <= 17; ++digits) {
                char typed[40];
                std::snprintf(typed, sizeof typed, "%.*g", digits, double{inches} * unit.perInch);
                std::string converted = typed;
                ToInches(converted, unit);
                if (report::ParseRealItem(converted) == inches) {
                    text = typed;
                    break;
                }
            }
            entry.set(unit.value, text);
        }
        gauges.call<void>("push", entry);
    }
    return gauges;
}

// The form's fields, from the dialogue's tables: the shapes in the
// greeting's order; every question in the dialogue's order with the shapes
// that ask it and its words as the hint; the settings with their built-in
// values; the second opinion's permittivity.
val Questions() {
    val shapes = val::array();
    for (const inductance::PrimaryShape& shape : inductance::PrimaryShapes()) {
        val entry = val::object();
        entry.set("value", std::to_string(shape.coilType));
        entry.set("label", std::string(shape.name));
        shapes.call<void>("push", entry);
    }
    val answers = val::array();
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        val field = Field(question.name, question.label, question.unit, HintOf(question.words));
        val asking = val::array();
        for (const inductance::PrimaryShape& shape : inductance::PrimaryShapes()) {
            if (question.askedOf(shape)) {
                asking.call<void>("push", std::to_string(shape.coilType));
            }
        }
        field.set("shapes", asking);
        answers.call<void>("push", field);
    }
    const RunDefaults builtIn;
    val settings = val::array();
    for (const driver::Setting& setting : driver::kSettings) {
        val field = Field(setting.name, setting.label, setting.unit, setting.hint);
        field.set("builtIn", setting.real != nullptr ? BuiltInText(builtIn.*setting.real, true)
                                                     : std::to_string(builtIn.*setting.whole));
        settings.call<void>("push", field);
    }
    val permittivity = Field(kPermittivityName, "Permittivity of a solid former", "",
                             "Relative permittivity of the secondary's former, 1 to 100, for "
                             "Knight's formula (1: air or a thin-walled tube)");
    permittivity.set("builtIn", BuiltInText(driver::CommandLine{}.formerPermittivity, false));
    val targetK = Field(kTargetKName, "Target K", "",
                        "The coupling wanted, above 0 and below 1: the elevations where K equals "
                        "it are found by new sums, shown in the summary and marked on the plot");
    targetK.set("builtIn", std::string());
    // The tuning's fields, blank unless typed: the topload as a toroid or as
    // a capacitance, and the tank capacitor.
    val tuning = val::array();
    for (val field : {
             Field(kToroidOutsideName, "Toroid outside diameter", "inches",
                   "The toroidal topload's outside diameter; with its tube diameter, the "
                   "topload's capacitance, by the toroid table's formula and exactly"),
             Field(kToroidTubeName, "Toroid tube diameter", "inches",
                   "The diameter of the toroid's tube, less than its outside diameter"),
             Field(kTopCapacitanceName, "Top capacitance", "pF",
                   "The topload as a capacitance added at the top terminal, in place of a toroid"),
             Field(kTankCapacitanceName, "Tank capacitance", "nF",
                   "The primary capacitor: the tap that tunes it to the secondary with its "
                   "topload, and M and K at that tap over the sweep"),
             Field(kLeadLengthName, "Leads' length", "inches",
                   "The two leads from the tap and the primary's end to the tank capacitor, "
                   "together, as straight round wire: its inductance adds to Lp at the tap"),
             Field(kLeadDiameterName, "Leads' diameter", "inches",
                   "The leads' wire diameter (blank: the primary's wire)"),
             Field(kTankVoltageName, "Tank voltage", "kV",
                   "Fire the coil at the tap: the tank charged to this when the gap fires, "
                   "its bang solved exactly (the Firing block, a 1 ohm gap)"),
             Field(kDriveBusName, "Drive bus voltage", "V",
                   "Drive the primary at the tap from a full bridge on this bus, switched at "
                   "the current's zeros (with its on-time)"),
             Field(kDriveOnTimeName, "Drive on-time", "us",
                   "How long the bridge drives, microseconds, at most 20000"),
         }) {
        field.set("builtIn", std::string());
        tuning.call<void>("push", field);
    }
    val units = val::array();
    for (const LengthUnit& unit : kLengthUnits) {
        val entry = val::object();
        entry.set("value", std::string(unit.value));
        entry.set("label", std::string(unit.name));
        entry.set("perInch", unit.perInch);
        units.call<void>("push", entry);
    }
    val table = val::object();
    table.set("lengthUnits", units);
    table.set("gauges", Gauges());
    table.set("targetK", targetK);
    table.set("tuning", tuning);
    // The resonator in place: its box, then a field per value of each of its
    // options, from the command line's table of them.
    // So are the firing's details, beside the tank voltage and the drive.
    for (const auto& [group, fields] :
         {std::pair("inSitu", InSituFields()), std::pair("firing", FiringFields())}) {
        val list = val::array();
        for (const OptionValueField& f : fields) {
            val field = Field(f.name.c_str(), f.label.c_str(), f.unit.c_str(), f.hint);
            field.set("builtIn", std::string());
            list.call<void>("push", field);
        }
        table.set(group, list);
    }
    table.set("shapes", shapes);
    table.set("answers", answers);
    table.set("settings", settings);
    table.set("permittivity", permittivity);
    return table;
}

}  // namespace
}  // namespace tavro::web

EMSCRIPTEN_BINDINGS(corvane) {
    emscripten::function("questions", &tavro::web::Questions);
    emscripten::function("checkDesign", &tavro::web::CheckDesign);
    emscripten::function("designOfAnswers", &tavro::web::DesignOfAnswers);
    emscripten::function("checkResultsName", &tavro::web::CheckResultsName);
    emscripten::function("fixedText", &tavro::web::FixedText);
    emscripten::function("runDesign", &tavro::web::RunDesign);
    emscripten::function("runConsole", &tavro::web::RunConsole);
    emscripten::function("planSweep", &tavro::web::PlanSweep);
    emscripten::function("planAdditions", &tavro::web::PlanAdditions);
    emscripten::function("sumBlocks", &tavro::web::SumBlocks);
    emscripten::function("finishDesign", &tavro::web::FinishDesign);
}
