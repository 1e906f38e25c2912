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
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/second_opinion.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "driver/command_line.h"
#include "driver/defaults_file.h"
#include "driver/dialogue.h"
#include "driver/program.h"
#include "driver/questions.h"
#include "driver/typed_answers.h"
#include "filament/elevation_sweep.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/primary_chain.h"
#include "filament/segment_store.h"
#include "report/console.h"
#include "report/console_input.h"
#include "report/record.h"
#include "report/results_file.h"
#include "report/results_report.h"
#include "report/run_error.h"
#include "report/run_records.h"
#include "report/second_opinion_records.h"
#include "report/shortest_decimal.h"
#include "report/view_text.h"

namespace tavro::web {
namespace {

using emscripten::val;

constexpr std::string_view kShapeNeeded = "Choose the primary's shape.";
constexpr std::string_view kPermittivityRange =
    "The relative permittivity of a former is a number from 1 to 100: enter one (1 for air).";
constexpr std::string_view kSwitchRange =
    "The settings file holds this in five columns: enter a whole number from -9999 to 99999.";

// The second opinion's one value beside its check box, read as the command
// line reads --former-permittivity.
constexpr const char* kPermittivityName = "formerPermittivity";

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
    std::string fileText;  // tavro.ini holding these values, for the console program
    bool secondOpinion = false;
    double formerPermittivity = driver::CommandLine{}.formerPermittivity;
    val messages = val::object();
    bool accepted = true;
};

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
                if (const auto refusal = driver::ReadTypedAnswer(text, value, discarded.console)) {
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
                if (const auto refusal = driver::ReadTypedAnswer(text, value, discarded.console)) {
                    refuse(setting.name, *refusal);
                } else if (value < -9999 || value > 99999) {
                    refuse(setting.name, kSwitchRange);
                }
            }
            out.fileText += std::to_string(value) + "\r\n";
        }
    }
    // The former's permittivity counts only when the box is ticked.
    out.secondOpinion = Text(settings, "secondOpinion") == "1";
    const std::string permittivity = Text(settings, kPermittivityName);
    if (out.secondOpinion && !IsBlank(permittivity)) {
        const auto parsed = driver::ParseCommandLine(
            std::vector<std::string>{"--former-permittivity=" + permittivity});
        if (const auto* line = std::get_if<driver::CommandLine>(&parsed)) {
            out.formerPermittivity = line->formerPermittivity;
        } else {
            refuse(kPermittivityName, kPermittivityRange);
        }
    }
    return out;
}

// The design's answers read in the dialogue's order, each checked as the
// console checks it, `console` told of each read as the dialogue's would be.
// `answers` gets the text the console would be typed; `messages` the refusal
// of each field that has one, a refused answer leaving its field as it was
// for the checks of the answers after it.
struct Design {
    CoilInputs inputs;
    std::string answers;
    val messages = val::object();
    bool accepted = true;
};

Design ReadDesign(const val& design, float elevationStep, report::Console& console) {
    Design out;
    const std::string shape = Text(design, "coilType");
    report::WriteGreeting(console);
    const bool read = !driver::ReadTypedAnswer(shape, out.inputs.coilType, console);
    if (!read || out.inputs.coilType < kSolenoid || out.inputs.coilType > kFlatSpiral) {
        out.messages.set("coilType", std::string(kShapeNeeded));
        out.accepted = false;
        return out;
    }
    out.answers = shape + "\n";
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, out.inputs.coilType)) continue;
        const std::string text = Text(design, question.name);
        if (const std::optional<std::string> refusal =
                driver::TakeTypedAnswer(question, text, out.inputs, elevationStep, console)) {
            out.messages.set(question.name, *refusal);
            out.accepted = false;
        }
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
            const std::optional<SecondOpinion>* secondOpinion) {
    const auto text = [&](report::View view) {
        return report::RunViewText(view, inputs, settings, results, nullptr, secondOpinion);
    };
    val views = val::object();
    views.set("json", text(report::View::kJson));
    views.set("csv", text(report::View::kCsv));
    views.set("svg", text(report::View::kPlot));
    return views;
}

// The run of an accepted design, after its dialogue on `console`: the
// report to the console and the results file `resultsName` as the console
// program writes them, the calculation on one thread, or each pass's sum
// taken from `passSum` when it is given. Returns the exit status, the error
// report's text, the results file {name, bytes} (null when the run failed)
// and the views (null before the calculation is done).
val RunAccepted(const CoilInputs& inputs, const Settings& settings, report::Console& console,
                const std::string& resultsName, const val& onProgress,
                const filament::PassSum& passSum) {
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
        report.AfterSweep(results);
        const std::optional<SecondOpinion> opinion =
            settings.secondOpinion
                ? calculation::SecondOpinionOf(inputs, results, settings.formerPermittivity)
                : std::nullopt;
        if (settings.secondOpinion) {
            opinion ? report::WriteSecondOpinion(console, *opinion)
                    : report::WriteNoSecondOpinion(console);
        }
        views =
            ViewsOf(inputs, settings.values, results, settings.secondOpinion ? &opinion : nullptr);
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

// {accepted, messages}: the messages of the answers and the settings by
// field name, each the console's own refusal text.
val Outcome(const Design& checked, const Settings& read) {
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

// Checks a design and its settings as the page holds them (every value a
// text, by its field's name). Returns Outcome.
val CheckDesign(const val& design, const val& settings) {
    const Settings read = ReadSettings(settings);
    Discarded discarded;
    return Outcome(ReadDesign(design, read.values.elevationStep, discarded.console), read);
}

// Runs a design from the page: the answers and settings checked first; when
// any is refused, nothing runs and `ran` is false. `resultsName` names the
// results file as the command line's operand would; `onProgress` as for
// ProgressOf. The result holds the Outcome, the run's (RunAccepted) with
// the console's bytes, and `answers` and `settingsFile`, the standard input
// and tavro.ini on which the console program gives the same run.
val RunDesignWith(const val& design, const val& settings, const std::string& resultsName,
                  const val& onProgress, const filament::PassSum& passSum) {
    const Settings read = ReadSettings(settings);
    std::ostringstream consoleText;
    report::Console console(consoleText);
    const Design checked = ReadDesign(design, read.values.elevationStep, console);
    const val outcome = Outcome(checked, read);
    const bool accepted = outcome["accepted"].as<bool>();
    val result = accepted
                     ? RunAccepted(checked.inputs, read, console, resultsName, onProgress, passSum)
                     : val::object();
    if (accepted) result.set("console", Bytes(consoleText.str()));
    result.set("ran", accepted);
    result.set("accepted", accepted);
    result.set("messages", outcome["messages"]);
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
// which sums no pass, is left out.
val PlanSweep(const val& design, const val& settings, const std::string& resultsName) {
    val passes = val::array();
    Settings read = ReadSettings(settings);
    Discarded discarded;
    const Design checked = ReadDesign(design, read.values.elevationStep, discarded.console);
    if (checked.accepted && read.accepted) {
        read.secondOpinion = false;
        RunAccepted(checked.inputs, read, discarded.console, resultsName, val::undefined(),
                    [&](const filament::SweptLengths& inches, float elevation) {
                        passes.call<void>("push", PassToSum(checked.inputs, inches, elevation));
                        return 0.0;
                    });
    }
    return passes;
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
    uint32_t next = 0;
    return RunDesignWith(
        design, settings, resultsName, val::undefined(), [&](const filament::SweptLengths&, float) {
            const val sum = sums[next++];
            if (!sum.isNumber()) throw std::bad_alloc();
            return filament::MutualInductanceKernel::Microhenries(sum.as<double>());
        });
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

// The form's fields, from the dialogue's tables: the shapes in the
// greeting's order; every question in the dialogue's order with the shapes
// that ask it and its words as the hint; the settings with their built-in
// values; the second opinion's permittivity.
val Questions() {
    val shapes = val::array();
    for (const driver::Shape& shape : driver::kShapes) {
        val entry = val::object();
        entry.set("value", std::to_string(shape.coilType));
        entry.set("label", std::string(shape.name));
        shapes.call<void>("push", entry);
    }
    val answers = val::array();
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        val field = Field(question.name, question.label, question.unit, HintOf(question.words));
        val asking = val::array();
        for (const driver::Shape& shape : driver::kShapes) {
            if (driver::Asks(question, shape.coilType)) {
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
    val table = val::object();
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
    emscripten::function("runDesign", &tavro::web::RunDesign);
    emscripten::function("runConsole", &tavro::web::RunConsole);
    emscripten::function("planSweep", &tavro::web::PlanSweep);
    emscripten::function("sumBlocks", &tavro::web::SumBlocks);
    emscripten::function("finishDesign", &tavro::web::FinishDesign);
}
