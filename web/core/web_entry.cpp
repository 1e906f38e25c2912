// The calculator's entry points for the web page, bound to JavaScript.
//
// A run is the console program's own run: the answers are its standard
// input, the settings its tavro.ini, and it works in a fresh folder of the
// module's in-memory file system, where it leaves its results file. Nothing
// here computes or formats anything itself, so the page gets the console
// program's bytes.
//
// The answer checks are the dialogue's: each answer is read as the console
// reads it and checked with the answers before it in the dialogue's order.

#include <dirent.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/coil_inputs.h"
#include "driver/answer_checks.h"
#include "driver/command_line.h"
#include "driver/defaults_file.h"
#include "driver/program.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/run_error.h"
#include "report/view_text.h"

namespace tavro::web {
namespace {

using driver::Question;
using emscripten::val;

// One answer field of the form: its name (the page's and the link's), the
// question it answers and where the answer goes.
struct Field {
    const char* name;
    Question question;
    float CoilInputs::*member;
};

// The dialogue's questions for one shape, in the order it asks them.
std::vector<Field> DialogueFields(int32_t coilType) {
    std::vector<Field> fields;
    if (coilType == kSolenoid) {
        fields = {{"primaryInnerDiameter", Question::kSolenoidDiameter,
                   &CoilInputs::primaryInnerDiameter},
                  {"primaryHeight", Question::kSolenoidHeight, &CoilInputs::primaryHeight},
                  {"primaryTurns", Question::kPrimaryTurns, &CoilInputs::primaryTurns}};
    } else {
        fields = {
            {"primaryInnerDiameter", Question::kInnerDiameter, &CoilInputs::primaryInnerDiameter},
            {"primaryOuterDiameter", Question::kOuterDiameter, &CoilInputs::primaryOuterDiameter},
            {"primaryTurns", Question::kPrimaryTurns, &CoilInputs::primaryTurns}};
        if (coilType == kInvertedCone) {
            fields.push_back(
                {"primaryHeight", Question::kOuterTurnHeight, &CoilInputs::primaryHeight});
        }
    }
    const Field common[] = {
        {"primaryWireDiameter", Question::kPrimaryWire, &CoilInputs::primaryWireDiameter},
        {"secondaryDiameter", Question::kSecondaryDiameter, &CoilInputs::secondaryDiameter},
        {"secondaryHeight", Question::kSecondaryHeight, &CoilInputs::secondaryHeight},
        {"secondaryTurns", Question::kSecondaryTurns, &CoilInputs::secondaryTurns},
        {"secondaryWireDiameter", Question::kSecondaryWire, &CoilInputs::secondaryWireDiameter},
        {"firstElevation", Question::kFirstElevation, &CoilInputs::firstElevation},
        {"lastElevation", Question::kLastElevation, &CoilInputs::lastElevation},
    };
    fields.insert(fields.end(), std::begin(common), std::end(common));
    return fields;
}

constexpr std::string_view kAnswerNeeded = "Enter a value.";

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

// Reads one answer line as the console reads it, a real or a whole number
// by the type of `value` (which keeps its value for an empty item). Returns
// the refusal, if any.
template <typename Number>
std::optional<std::string> ReadAnswer(const std::string& line, Number& value) {
    if (IsBlank(line)) return std::string(kAnswerNeeded);
    std::istringstream in(line + "\n");
    std::ostringstream discard;
    report::Console console(discard);
    report::ConsoleReader reader(in, console);
    try {
        if constexpr (std::is_same_v<Number, float>) {
            value = reader.ReadConsoleReal(value);
        } else {
            value = reader.ReadConsoleInteger(value);
        }
    } catch (const report::RunTimeError& error) {
        return error.reason();
    }
    return std::nullopt;
}

// The settings as a user types them (a plain number, so a step of 1 is one
// inch), each turned into the line that tavro.ini holds for it.
struct Settings {
    std::string fileText;
    std::vector<std::string> options;  // the command-line options the choices stand for
    val messages = val::object();
    bool accepted = true;
};

constexpr std::string_view kStepZero =
    "An elevation step of 0 cannot move the secondary: enter a step other than 0.";
constexpr std::string_view kPermittivityRange =
    "The relative permittivity of a former is a number from 1 to 100: enter one (1 for air).";
constexpr std::string_view kSwitchRange =
    "The settings file holds this in five columns: enter a whole number from -9999 to 99999.";

Settings ReadSettings(const val& settings) {
    Settings out;
    auto refuse = [&](const char* name, std::string_view message) {
        out.messages.set(name, std::string(message));
        out.accepted = false;
    };
    auto real = [&](const char* name, float builtIn, bool zeroRefused) {
        const std::string text = Text(settings, name);
        float value = builtIn;
        if (!IsBlank(text)) {
            const std::optional<std::string> refusal = ReadAnswer(text, value);
            if (refusal) {
                refuse(name, *refusal);
            } else if (zeroRefused && value == 0.0f) {
                refuse(name, kStepZero);
            }
        }
        // Nine significant digits give the float back exactly, with its
        // decimal point, in at most 16 columns.
        char line[32];
        std::snprintf(line, sizeof line, "%.8E\r\n", double{value});
        out.fileText += line;
    };
    auto integer = [&](const char* name, int32_t builtIn) {
        const std::string text = Text(settings, name);
        int32_t value = builtIn;
        if (!IsBlank(text)) {
            const std::optional<std::string> refusal = ReadAnswer(text, value);
            if (refusal) {
                refuse(name, *refusal);
            } else if (value < -9999 || value > 99999) {
                refuse(name, kSwitchRange);
            }
        }
        out.fileText += std::to_string(value) + "\r\n";
    };
    const RunDefaults builtIn;
    real("elevationStep", builtIn.elevationStep, true);
    real("maxTopCapacitance", builtIn.maxTopCapacitance, false);
    integer("toroidTableSwitch", builtIn.toroidTableSwitch);
    integer("lambdaSwitch", builtIn.lambdaSwitch);
    // The second opinion's check box, and the former's permittivity read as
    // the command line reads it (only when the box is ticked).
    if (Text(settings, "secondOpinion") == "1") {
        out.options.emplace_back("--second-opinion");
        const std::string permittivity = Text(settings, "formerPermittivity");
        if (!IsBlank(permittivity)) {
            const std::string option = "--former-permittivity=" + permittivity;
            const auto parsed = driver::ParseCommandLine(std::vector<std::string>{option});
            if (std::holds_alternative<driver::UsageError>(parsed)) {
                refuse("formerPermittivity", kPermittivityRange);
            } else {
                out.options.push_back(option);
            }
        }
    }
    return out;
}

// The design's answers in dialogue order, each checked as the console checks
// it. `answers` gets the text the console would be typed; `messages` the
// refusal of each field that has one.
struct Design {
    std::string answers;
    val messages = val::object();
    bool accepted = true;
};

Design ReadDesign(const val& design, float elevationStep) {
    Design out;
    const std::string shape = Text(design, "coilType");
    const std::optional<int32_t> coilType = report::ParseIntegerItem(shape);
    if (!coilType || *coilType < kSolenoid || *coilType > kFlatSpiral) {
        out.messages.set("coilType", std::string("Choose the primary's shape."));
        out.accepted = false;
        return out;
    }
    out.answers = std::to_string(*coilType) + "\n";
    CoilInputs inputs;
    inputs.coilType = *coilType;
    for (const Field& field : DialogueFields(*coilType)) {
        const std::string text = Text(design, field.name);
        CoilInputs trial = inputs;
        std::optional<std::string> refusal = ReadAnswer(text, trial.*field.member);
        if (trial.coilType == kSolenoid) trial.primaryOuterDiameter = trial.primaryInnerDiameter;
        if (!refusal) {
            const std::optional<std::string> check =
                driver::CheckAnswer(field.question, trial, elevationStep);
            if (check) refusal = WithoutControl(*check);
        }
        if (refusal) {
            out.messages.set(field.name, *refusal);
            out.accepted = false;
        } else {
            inputs = trial;
        }
        out.answers += text + "\n";
    }
    return out;
}

float StepOf(const val& settings) {
    float step = RunDefaults{}.elevationStep;
    const std::string text = Text(settings, "elevationStep");
    if (!IsBlank(text)) ReadAnswer(text, step);
    return step;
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

// A fresh, empty working folder for each run.
std::string FreshFolder() {
    static int runs = 0;
    const std::string folder = "/runs/" + std::to_string(++runs);
    mkdir("/runs", 0700);
    mkdir(folder.c_str(), 0700);
    return folder;
}

void RemoveFolder(const std::string& folder) {
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

// The whole console program: `arguments` as on the command line, `answers` as its
// standard input, `files` ({name, text} each: tavro.ini, or a file the run
// will replace) laid in its working folder first, `onProgress` (may be
// undefined) called with pass, passes and the share of the pass done, once
// for each pass and whole percent of the sweep.
// Returns the exit status, the console's and the error report's text, every
// file the run leaves (tavro.ini aside) and, once the calculation is done,
// the run's views (JSON, CSV, SVG texts; null before that).
val RunConsole(const val& arguments, const std::string& answers, const val& files,
               const val& onProgress) {
    const std::string folder = FreshFolder();
    chdir(folder.c_str());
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
    environment.threadsSetting = "1";  // the page's core has one thread
    if (!onProgress.isUndefined() && !onProgress.isNull()) {
        // The page shows whole percents of the sweep: cross into JavaScript
        // only when the pass or the percent changes, not after every chunk.
        environment.sweepObserver = [&onProgress, lastPass = int32_t{0}, lastPercent = -1.0](
                                        int32_t pass, int32_t passes, double share) mutable {
            const double percent =
                std::floor((static_cast<double>(pass - 1) + share) / passes * 100.0);
            if (pass == lastPass && percent == lastPercent) return;
            lastPass = pass;
            lastPercent = percent;
            onProgress(pass, passes, share);
        };
    }
    // The data views of the run, from the same results value the report is
    // written from: the JSON document, the sweep as CSV and the plot.
    val views = val::null();
    environment.resultsObserver = [&views](const CoilInputs& entered, const RunDefaults& settings,
                                           const RunResults& results,
                                           const std::optional<SecondOpinion>* secondOpinion) {
        const auto text = [&](report::View view) {
            return report::RunViewText(view, entered, settings, results, nullptr, secondOpinion);
        };
        views = val::object();
        views.set("json", text(report::View::kJson));
        views.set("csv", text(report::View::kCsv));
        views.set("svg", text(report::View::kPlot));
    };
    const int status = driver::RunProgram(args, in, out, err, environment);

    val left = val::array();
    if (DIR* dir = opendir(".")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == driver::kDefaultsFileName) continue;
            val file = val::object();
            file.set("name", name);
            file.set("bytes", Bytes(ReadFile(name)));
            left.call<void>("push", file);
        }
        closedir(dir);
    }
    chdir("/");
    RemoveFolder(folder);

    val result = val::object();
    result.set("status", status);
    result.set("console", Bytes(out.str()));
    result.set("error", err.str());
    result.set("files", left);
    result.set("views", views);
    return result;
}

// Checks a design and its settings as the page holds them (every value a
// text, by its field's name). Returns {accepted, messages}, the messages by
// field name, each the console's own refusal text.
val CheckDesign(const val& design, const val& settings) {
    const Settings read = ReadSettings(settings);
    const Design checked = ReadDesign(design, StepOf(settings));
    val messages = checked.messages;
    const val names = val::global("Object").call<val>("keys", read.messages);
    for (unsigned i = 0; i < names["length"].as<unsigned>(); ++i) {
        messages.set(names[i], read.messages[names[i]]);
    }
    val result = val::object();
    result.set("accepted", checked.accepted && read.accepted);
    result.set("messages", messages);
    return result;
}

// Runs a design from the page: the answers and settings checked first; when
// any is refused, nothing runs and `ran` is false. `resultsName` is given to
// the run as its command-line operand.
val RunDesign(const val& design, const val& settings, const std::string& resultsName,
              const val& onProgress) {
    const Settings read = ReadSettings(settings);
    const Design checked = ReadDesign(design, StepOf(settings));
    if (!checked.accepted || !read.accepted) {
        val result = CheckDesign(design, settings);
        result.set("ran", false);
        return result;
    }
    // After "--" the name is never taken for an option.
    val arguments = val::array();
    for (const std::string& option : read.options) arguments.call<void>("push", option);
    arguments.call<void>("push", std::string("--"));
    arguments.call<void>("push", resultsName);
    val settingsFile = val::object();
    settingsFile.set("name", std::string(driver::kDefaultsFileName));
    settingsFile.set("text", read.fileText);
    val files = val::array();
    files.call<void>("push", settingsFile);
    val result = RunConsole(arguments, checked.answers, files, onProgress);
    result.set("ran", true);
    result.set("accepted", true);
    result.set("messages", val::object());
    result.set("answers", checked.answers);
    result.set("settingsFile", read.fileText);
    return result;
}

}  // namespace
}  // namespace tavro::web

EMSCRIPTEN_BINDINGS(corvane) {
    emscripten::function("runConsole", &tavro::web::RunConsole);
    emscripten::function("checkDesign", &tavro::web::CheckDesign);
    emscripten::function("runDesign", &tavro::web::RunDesign);
}
