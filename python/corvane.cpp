// The calculator as a Python module: a design and its settings in, the run's
// results out, with the same bits and the same texts as the console program.
//
// Nothing is worked out here. Every number given from Python becomes the
// text a user would type for it (the shortest decimal that reads back to the
// same double; a str is taken as typed) and is read by the console's own
// answer reader and checked by the dialogue's own checks, in the dialogue's
// order (driver/typed_answers.h); the options go through the command line's
// own parser. The run is the calculation library's, and every text of it is
// written by the report's writers, in the order the console program writes
// them.

#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/run_additions.h"
#include "common/coil_inputs.h"
#include "common/firing_results.h"
#include "common/run_additions.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/second_opinion_results.h"
#include "common/target_search.h"
#include "common/tuning_results.h"
#include "driver/command_line.h"
#include "driver/defaults_file.h"
#include "driver/dialogue.h"
#include "driver/questions.h"
#include "driver/run_requests.h"
#include "driver/typed_answers.h"
#include "filament/thread_count.h"
#include "inductance/primary_shape.h"
#include "report/console.h"
#include "report/first_pass_records.h"
#include "report/json_view.h"
#include "report/record.h"
#include "report/results_file.h"
#include "report/results_report.h"
#include "report/run_end_records.h"
#include "report/run_records.h"
#include "report/shortest_decimal.h"
#include "report/tuning_records.h"
#include "report/view_text.h"

namespace py = pybind11;

namespace tavro::python {
namespace {

// --- Names: the question table's, in Python's spelling ---------------------

// "primaryInnerDiameter" -> "primary_inner_diameter".
std::string SnakeCase(std::string_view camel) {
    // A capital gets an underscore before it wherever it stands, so a run of capitals is split
    // letter by letter and a leading capital leaves a leading underscore: "LpWhole" would give
    // "_lp_whole". Names that begin in lower case, as the example above, come out without one.
    std::string snake;
    for (const char c : camel) {
        // The cast to unsigned char is needed by isupper and tolower, whose behaviour is undefined
        // for a negative char.
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            snake += '_';
            snake += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            snake += c;
        }
    }
    return snake;
}

// An answer's keyword: its name with its unit, as the JSON document names it.
std::string KeywordOf(const driver::AnswerQuestion& question) {
    // The unit is compared by its text. "primaryInnerDiameter" in "inches" gives
    // "primary_inner_diameter_in"; a question with another unit, such as a count of turns, keeps
    // the bare name. MakeDesign, DesignFromAnswers and DesignFromJson all build their keywords
    // here, so the three ways to a design agree on them.
    return SnakeCase(question.name) + (std::string_view(question.unit) == "inches" ? "_in" : "");
}

// The settings' keywords, in the defaults file's order (driver::kSettings).
constexpr const char* kStepKeyword = "elevation_step_in";
// This constant and the one above name the constructor's argument, the read-only property, the
// repr's field and the field of a refusal, so a rename here changes all four together. The two
// switches have no such constant: their keywords are written out in SettingsRepr and in the
// module's binding.
constexpr const char* kCapacitanceKeyword = "max_top_capacitance_pF";

// --- Values as typed ------------------------------------------------------

// The text a user would type for `value`: a str as it is, a whole number in
// its digits, any other real in the shortest decimal that reads back to the
// same double.
std::string TypedText(const py::handle& value, const std::string& keyword) {
    // Builds the exception without throwing it, so that both places below can throw the same
    // message, with the value's Python type in it.
    const auto notANumber = [&] {
        return py::type_error(keyword + " must be a number or a str, not " +
                              std::string(py::str(py::type::handle_of(value).attr("__name__"))));
    };
    // A str goes through without a look at its content: "abc" is returned as it is, and it is the
    // console's reader that accepts or refuses it later.
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    // Python's bool is a subclass of int, so this test must come before PyLong_Check; otherwise
    // True would be passed on as the text "True".
    if (py::isinstance<py::bool_>(value) || value.is_none()) throw notANumber();
    // A Python int is written in its digits without passing through a double, so a large one is
    // not rounded. A NumPy integer is not a Python int and takes the path through the double
    // below.
    if (PyLong_Check(value.ptr())) return py::str(value);
    // Takes whatever Python can turn into a float, such as a NumPy scalar. The result is a new
    // reference, or null with a Python error set.
    PyObject* real = PyNumber_Float(value.ptr());
    if (real == nullptr) {
        // The pending error must be cleared before notANumber() calls into Python again and before
        // another exception takes its place. Whatever made the conversion fail, the caller sees
        // the one TypeError.
        PyErr_Clear();
        throw notANumber();
    }
    // The number must be read before the reference is dropped on the next line. The macro makes no
    // type check, which is allowed here because PyNumber_Float has just returned a float.
    const double x = PyFloat_AS_DOUBLE(real);
    Py_DECREF(real);
    // The text is the shortest for the double, not for the type the caller had: a Python 0.1 gives
    // 0.1, while a NumPy float32 of 0.1 is widened first and gives the digits 0.10000000149011612.
    return report::ShortestDecimal(x);
}

// The refusal of a value, carried to Python as corvane.DesignRefused.
struct Refusal {
    // Becomes the exception's `field` and the part of its message before the colon.
    std::string keyword;
    std::string text;    // the value as it was read
    std::string reason;  // the dialogue's words
};

// The exception class, made once when the module is imported; kept for the
// life of the process.
py::handle gDesignRefused;

// Does not return, which lets callers use it as the end of a branch. It runs Python code, so the
// GIL must be held.
[[noreturn]] void Refuse(const Refusal& refusal) {
    // Calls the Python class with its three arguments in the order of its __init__: field, answer,
    // refusal.
    py::object error = gDesignRefused(refusal.keyword, refusal.text, refusal.reason);
    PyErr_SetObject(gDesignRefused.ptr(), error.ptr());
    // The constructor of error_already_set takes over the Python error that is pending, so the
    // line that sets it has to come first.
    throw py::error_already_set();
}

// --- Design and Settings --------------------------------------------------

struct Design {
    // 0 stands for "no shape found yet". MakeDesign throws while it is still 0, so a design it
    // returns has the number of a shape in the table.
    int32_t coilType = 0;
    std::string shape;
    // The values in the dialogue's order, by keyword.
    std::vector<std::pair<std::string, py::object>> values;
};

Design MakeDesign(const std::string& shape, const py::kwargs& fields) {
    // The checks run in a fixed order: the shape, then keywords the shape does not ask for, then
    // keywords left out. The values themselves are only stored; a number out of range is not
    // noticed until ReadDesign reads it.
    Design design;
    for (const inductance::PrimaryShape& known : inductance::PrimaryShapes()) {
        if (std::string(known.keyword) == shape) design.coilType = known.coilType;
    }
    if (design.coilType == 0) {
        std::string names;
        for (const inductance::PrimaryShape& known : inductance::PrimaryShapes()) {
            // The first name gets an opening quote alone and the later ones a comma before it,
            // which gives a list such as 'a', 'b', 'c'.
            names += (names.empty() ? "'" : ", '") + std::string(known.keyword) + "'";
        }
        throw py::value_error("unknown shape '" + shape + "': one of " + names);
    }
    design.shape = shape;
    std::vector<std::string> missing;
    // Counts the given keywords that the shape asks for, to be held against the number given.
    size_t used = 0;
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, design.coilType)) continue;
        const std::string keyword = KeywordOf(question);
        if (fields.contains(keyword)) {
            // The loop follows the question table, so the values end up in the dialogue's order
            // however the caller ordered the keywords. ReadDesign, AnswersText and DesignRepr walk
            // this vector as it stands and depend on that.
            design.values.emplace_back(keyword, fields[keyword.c_str()]);
            ++used;
        } else {
            missing.push_back(keyword);
        }
    }
    // Keywords are unique, so the two counts differ exactly when at least one given keyword was
    // not asked for. With ten keywords that the shape asks for and one that it does not, used is
    // 10 and size() is 11. The search for the culprit runs only then, and names the first one it
    // meets.
    if (used != fields.size()) {
        for (const auto& [name, value] : fields) {
            const std::string keyword = py::str(name);
            bool asked = false;
            for (const auto& entry : design.values) asked = asked || entry.first == keyword;
            if (!asked) {
                throw py::type_error("Design() got an unexpected keyword argument '" + keyword +
                                     "' for the shape '" + shape + "'");
            }
        }
    }
    // Comes after the check for unexpected keywords, so a misspelt keyword is named itself instead
    // of being reported as a missing one. All missing keywords are listed in one message.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        throw py::type_error("Design() for the shape '" + shape + "' needs " + names);
    }
    return design;
}

constexpr const char* kFromAnswersDoc =
    R"(The design of a dialogue's answers file (as examples/*.answers): the shape's
number on its first line, then the shape's answers in the dialogue's order,
one a line, each kept as typed (a str, read as the console reads it when the
design is run). Blank lines are passed over, as the console passes over
them; a line end of CR LF is taken. ValueError when the shape is not 1 to 3
or an answer is missing.)";

constexpr const char* kFromJsonDoc =
    R"(The design of a JSON object with the members of the JSON view's `inputs`
(`coil_type` and the shape's answers by their names, as Design's keywords),
such as Design.to_json() writes or a results document's `inputs`.)";

// The shape of its number in the dialogue (1 to 3), or "" for another.
std::string ShapeOfNumber(int32_t coilType) {
    // The table lookup gives null for a number that belongs to no shape. Both callers take the
    // empty string as the sign to refuse the input.
    const inductance::PrimaryShape* shape = inductance::FindPrimaryShape(coilType);
    return shape != nullptr ? std::string(shape->keyword) : std::string();
}

Design DesignFromAnswers(const std::string& path) {
    // Opened as binary so that the bytes arrive unchanged on every platform; the CR of a CR LF
    // line end is then taken off by hand below.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw py::value_error("cannot open the answers file '" + path + "'");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Done before the test for a blank line, so a line holding nothing but a CR counts as
        // blank too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Dropping blank lines here means that an index into `lines` counts answers, not lines of
        // the file.
        if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    }
    // Needs a text with at least one character that is neither space nor tab, which the filter
    // above ensures for every entry of `lines`. For "  6 " both the first and the last such
    // character are at 2, so one character is kept: "6".
    const auto trimmed = [](const std::string& text) {
        const size_t first = text.find_first_not_of(" \t");
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    int32_t coilType = 0;
    // The reader needs a console to write to; what it writes while the shape is read goes into
    // this stream and is dropped.
    std::ostringstream unseen;
    report::Console console(unseen);
    // The test for an empty file must stand first, since lines[0] does not exist then.
    // ReadTypedAnswer yields a refusal when it does not accept the line, and otherwise sets
    // coilType; a number outside the table gives an empty shape as well, so the three cases end in
    // one error.
    const std::string shape = lines.empty() || driver::ReadTypedAnswer(lines[0], coilType, console)
                                  ? std::string()
                                  : ShapeOfNumber(coilType);
    if (shape.empty()) {
        throw py::value_error("the answers file '" + path +
                              "' does not begin with a primary shape of 1 to 3");
    }
    py::kwargs fields;
    size_t next = 1;
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, coilType)) continue;
        if (next >= lines.size()) {
            throw py::value_error("the answers file '" + path + "' ends before " +
                                  KeywordOf(question));
        }
        // The answers are handed on as str, so "0.0179" is later read from those very characters
        // and not from a number made of them. Lines left over after the last question are not
        // looked at.
        fields[py::str(KeywordOf(question))] = py::str(trimmed(lines[next++]));
    }
    // Going through MakeDesign, as the Python constructor does, gives a design from a file the
    // same order and the same checks.
    return MakeDesign(shape, fields);
}

std::string AnswersText(const Design& design) {
    // Writes the layout that DesignFromAnswers reads: the shape's number, then one value a line in
    // the stored order. A value that is neither a number nor a str raises TypedText's TypeError
    // here, since the constructor did not look at it.
    std::string text = std::to_string(design.coilType) + "\n";
    for (const auto& [keyword, value] : design.values) text += TypedText(value, keyword) + "\n";
    return text;
}

Design DesignFromJson(const std::string& text) {
    // Uses Python's own json module, so a malformed text raises that module's error, which is a
    // ValueError, and numbers arrive as Python ints and floats.
    const py::object object = py::module_::import("json").attr("loads")(text);
    // The type is tested first, because `contains` asks a question that makes sense for a dict but
    // not for whatever else JSON may hold, such as a number.
    if (!py::isinstance<py::dict>(object) || !object.contains("coil_type")) {
        throw py::value_error("a design's JSON is an object with its coil_type");
    }
    const py::object type = object["coil_type"];
    // The shape's number must be a JSON integer: 1 is taken, while 1.0 arrives as a float and "1"
    // as a str, and both are refused below.
    const std::string shape =
        PyLong_Check(type.ptr()) ? ShapeOfNumber(type.cast<int32_t>()) : std::string();
    if (shape.empty()) throw py::value_error("coil_type must be 1, 2 or 3");
    py::kwargs fields;
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, type.cast<int32_t>())) continue;
        const std::string keyword = KeywordOf(question);
        // An absent member is passed over here so that MakeDesign can name all the missing ones at
        // once. Members that the shape does not ask for are ignored, unlike unexpected keywords of
        // the constructor, which raise a TypeError.
        if (object.contains(keyword)) fields[py::str(keyword)] = object[keyword.c_str()];
    }
    return MakeDesign(shape, fields);
}

std::string DesignRepr(const Design& design) {
    // The values are shown by Python's repr, so a str keeps its quotes and a number has none:
    // primary_turns=8 and primary_turns='8' stay distinct, as they are in the design.
    std::string text = "corvane.Design(shape='" + design.shape + "'";
    for (const auto& [keyword, value] : design.values) {
        text += ", " + keyword + "=" + std::string(py::repr(value));
    }
    return text + ")";
}

struct Settings {
    // Both reals are kept as the caller gave them, number or str. They are read and checked by
    // ReadSettings when a run starts, so making a Settings with a bad value raises nothing yet.
    py::object elevationStep;
    py::object maxTopCapacitance;
    bool toroidTable = false;
    bool lambdaRow = false;
};

std::string SettingsRepr(const Settings& s) {
    // The reals go through Python's repr and the switches are spelled True and False by hand, so
    // the text reads as a Python call.
    return std::string("corvane.Settings(") + kStepKeyword + "=" +
           std::string(py::repr(s.elevationStep)) + ", " + kCapacitanceKeyword + "=" +
           std::string(py::repr(s.maxTopCapacitance)) +
           ", toroid_table=" + (s.toroidTable ? "True" : "False") +
           ", lambda_row=" + (s.lambdaRow ? "True" : "False") + ")";
}

// A console whose text nobody sees, for reading the settings.
struct Discarded {
    // Members are constructed in the order they are declared, and `console` is made from `text`,
    // so the stream has to stay first.
    std::ostringstream text;
    report::Console console{text};
};

// A str holding a line end would be read by the console as its first line
// alone: one value a field, so it is refused.
void RefuseLineEnds(const std::string& keyword, const std::string& text) {
    // Looks for CR as well as LF, so "4\n5" and "4\r5" are both refused instead of being read as
    // 4.
    if (text.find_first_of("\r\n") != std::string::npos) {
        Refuse({keyword, text, "one value a field: the text holds a line end"});
    }
}

// The settings as a tavro.ini holding them would give them: each real read
// as the console reads its typed text.
RunDefaults ReadSettings(const Settings& settings) {
    // Starts from the built-in values and then replaces the two reals and the two switches with
    // those of `settings`.
    RunDefaults values;
    Discarded discarded;
    const std::pair<const char*, const py::object*> reals[] = {
        {kStepKeyword, &settings.elevationStep},
        {kCapacitanceKeyword, &settings.maxTopCapacitance},
    };
    // Must keep the order of `reals`: the index i ties a keyword and its value to the field it is
    // read into, and swapping entries in one array alone would store the step as the capacitance.
    float* const targets[] = {&values.elevationStep, &values.maxTopCapacitance};
    for (size_t i = 0; i < std::size(reals); ++i) {
        const std::string text = TypedText(*reals[i].second, reals[i].first);
        RefuseLineEnds(reals[i].first, text);
        // The field is filled through the reference; a result that tests true is the refusal's
        // text, which goes to Python with the keyword and the text that was read.
        if (auto refusal = driver::ReadTypedAnswer(text, *targets[i], discarded.console)) {
            Refuse({reals[i].first, text, *refusal});
        }
    }
    // Tests the float that was read, not the text, so 0, 0.0 and "0" are treated alike. It runs
    // after both reals have been read, so a refused capacitance is reported before a step of zero.
    if (values.elevationStep == 0.0f) {
        Refuse({kStepKeyword, TypedText(settings.elevationStep, kStepKeyword),
                std::string(driver::kStepZero)});
    }
    // The run's settings hold the switches as numbers, 1 for on. The binding of Settings turns
    // them back with == 1 to get its default arguments.
    values.toroidTableSwitch = settings.toroidTable ? 1 : 0;
    values.lambdaSwitch = settings.lambdaRow ? 1 : 0;
    return values;
}

// The design's answers read in the dialogue's order on `console`, as the
// dialogue reads and checks them; the first refused answer is raised.
CoilInputs ReadDesign(const Design& design, float elevationStep, report::Console& console) {
    // What is written to `console` here becomes the start of the run's console text, so the
    // greeting, the shape and the answers must keep this order. With a discarded console the same
    // steps serve purely to read and check.
    CoilInputs inputs;
    report::WriteGreeting(console);
    // The result is not looked at, because the text is made from a number that MakeDesign has
    // already found in the table of shapes. The call still matters: it sets inputs.coilType, on
    // which Asks() below depends.
    driver::ReadTypedAnswer(std::to_string(design.coilType), inputs.coilType, console);
    // Walks design.values in step with the questions. That works because MakeDesign stored one
    // value for each question the shape asks, in table order; a question that is skipped must not
    // move the index, or every later value would go to the wrong question.
    size_t next = 0;
    for (const driver::AnswerQuestion& question : driver::kQuestions) {
        if (!driver::Asks(question, inputs.coilType)) continue;
        const auto& [keyword, value] = design.values[next++];
        const std::string text = TypedText(value, keyword);
        // Checked before the text reaches the reader, so no part of a value with a line end is
        // stored or written to the console.
        RefuseLineEnds(keyword, text);
        // The inputs read so far and the elevation step go along, so the answers have to be taken
        // in the dialogue's order and the settings have to be read before the design.
        if (auto refusal =
                driver::TakeTypedAnswer(question, text, inputs, elevationStep, console)) {
            Refuse({keyword, text, *refusal});
        }
    }
    // Runs after the loop, when every answer is in its place.
    driver::TakeEnteredCopies(inputs);
    return inputs;
}

std::string DesignJson(const Design& design) {
    // Reads the whole design as a run would, so a refused value raises DesignRefused instead of
    // giving a partial document. A design carries no settings, so the built-in elevation step is
    // used for the checks.
    Discarded discarded;
    std::ostringstream text;
    report::WriteInputsJson(text,
                            ReadDesign(design, RunDefaults{}.elevationStep, discarded.console));
    return text.str();
}

// --- The run --------------------------------------------------------------

// Everything a run leaves: the values it was given, the results, and the
// console text of its dialogue, from which every text of the run is written.
struct Results {
    // The answers as read, not the Python values. The coilType in it also decides which sizes the
    // converters below show and which give None.
    CoilInputs inputs;
    RunDefaults settings;
    bool settingsGiven = false;  // false: as a run without tavro.ini
    // Saved as text because the dialogue is written while the design is read; ConsoleText puts it
    // in front and has WriteRun write the rest anew.
    std::string dialogue;        // the console up to the last answer
    RunResults results;
    RunAdditions additions;  // the target's search, second opinion and tuning, when asked
};

// The results file's records as the file holds them: each whole, with CR LF.
class FileText : public report::RecordSink {
public:
    // A record comes without its line end, and CR LF is added here on every platform, so the text
    // holds the file's bytes as they are.
    void PutRecord(std::string_view record) override {
        text.append(record);
        text.append("\r\n");
    }
    std::string text;
};

// Every record of the run after the dialogue, in the console program's order
// (driver/run_driver.cpp), to its console and its results file.
void WriteRun(const Results& r, report::Console& console, report::RecordSink& file,
              bool fileNameAsked) {
    // Records written to `both` go to the console and the file together. The advice, the prompt,
    // the notice and the closing message go to the console alone, and the banner to the file
    // alone. The sequence of these calls is the sequence of the bytes, so moving one changes the
    // output.
    report::Outputs both{console, file};
    report::WriteFileNameAdvice(console);
    if (fileNameAsked) report::WriteFileNamePrompt(console);
    report::WriteBanner(file);
    report::WriteCalculationNotice(console);
    report::WritePrimaryTitle(both, r.inputs.coilType);
    report::ResultsReport report(both);
    // The first pass is absent when the sweep made none. There are then no first-pass figures to
    // write, while the title and the end of the run still are written.
    if (r.results.firstPass) report.FirstPass(*r.results.firstPass, r.results.messages);
    for (const CouplingRow& row : r.results.rows) report.Row(row);
    // The tuning's warnings are Results.warnings.
    std::ostringstream warnings;
    // The warnings are collected in a local stream and dropped, so they get into neither the
    // console's text nor the file's.
    report::WriteRunEnd(report, console, warnings, r.inputs.coilType, r.results, r.additions);
    report::WriteClosingMessage(console);
    console.WriteStop();
}

std::string ConsoleText(const Results& r, bool fileNameAsked) {
    // Nothing is cached: each call writes the whole run again from the stored results, and a
    // caller that needs the text more than once does well to keep it.
    std::ostringstream text;
    text << r.dialogue;
    // The last answer leaves the console on a fresh line, as a new one starts.
    report::Console console(text);
    // WriteRun writes both outputs in one pass, so a sink for the file is needed here although its
    // text is not used.
    FileText file;
    WriteRun(r, console, file, fileNameAsked);
    return text.str();
}

std::string ResultsFileText(const Results& r) {
    // The counterpart of ConsoleText: the console's half goes to a stream that is dropped, and the
    // dialogue is left out because it is no part of the file.
    std::ostringstream discarded;
    report::Console console(discarded);
    FileText file;
    // The last argument affects just the prompt on the console, so its value makes no difference
    // to the file's text.
    WriteRun(r, console, file, false);
    return file.text;
}

std::string JsonText(const Results& r) {
    // Made from the stored values directly, without WriteRun, since the JSON view needs neither
    // the dialogue nor the order of the console's records.
    return report::RunViewText(report::View::kJson, r.inputs, r.settings, r.results, r.additions);
}

// Watches the sweep on its own thread: hands its progress to Python's
// callback and looks out for a signal (Ctrl-C). Either one's exception stops
// the sweep between two chunks of its sum, and is raised once the GIL is
// held again.
class SweepWatch {
public:
    explicit SweepWatch(py::object progress) : progress_(std::move(progress)) {}

    // The function returned holds a pointer to this object, so the watch must stay in place and
    // outlive every sweep that may call the function. Calculate keeps it as a local around both of
    // its calls.
    filament::SweepObserver Observer() {
        return [this](int32_t pass, int32_t passes, double share) {
            // Calculate has released the GIL for the sweep, and everything below touches Python
            // objects, so it has to be taken back first. It is released again when the function
            // ends or throws.
            py::gil_scoped_acquire gil;
            // Runs Python's pending signal handlers. A nonzero result means that one of them
            // raised, as the usual handler does with KeyboardInterrupt on Ctrl-C; the callback is
            // then not called any more.
            if (PyErr_CheckSignals() != 0) {
                // Constructing the error without arguments takes over the Python error that the
                // handler left pending.
                error_.emplace();
            } else if (!progress_.is_none()) {
                // With progress=None this branch is passed over, and the observer serves for
                // signals alone.
                try {
                    progress_(pass, passes, share);
                } catch (py::error_already_set& error) {
                    // The Python error is put aside here and not thrown on, because it would pass
                    // through library code that runs without the GIL while holding Python objects.
                    error_.emplace(std::move(error));
                }
            }
            // One exit for both kinds of stop. The exception unwinds the sweep and carries nothing
            // itself; the reason waits in error_ until RaiseIfStopped.
            if (error_) throw Stopped{};
        };
    }

    // After the sweep, with the GIL held: the signal's or the callback's error.
    void RaiseIfStopped() {
        // Does nothing after a sweep that ran to its end, so it can be called on every path.
        if (error_) {
            // The error is moved out and error_ emptied before the throw, so the watch holds no
            // error any more when it is destroyed during the unwinding.
            py::error_already_set error = std::move(*error_);
            error_.reset();
            throw error;
        }
    }

    // An empty type of its own, so that Calculate's catch takes this stop alone and lets the
    // library's exceptions pass.
    struct Stopped {};

private:
    // A counted Python reference, so the watch must be created and destroyed with the GIL held. In
    // Calculate it therefore stands outside the scope that releases the GIL.
    py::object progress_;
    // Empty as long as nothing has asked for a stop.
    std::optional<py::error_already_set> error_;
};

// The options of calculate(), by their keywords.
struct Options {
    // The module's calculate() fills this struct by position. Many neighbours share the type
    // py::object, so a field moved or inserted here without the same change there can still
    // compile and send a value to the wrong option. None in a py::object means that the option is
    // not given.
    py::object threads;
    py::object targetK;
    bool secondOpinion = false;
    py::object formerPermittivity;
    py::object toroid;
    py::object topCapacitance;
    py::object tankCapacitance;
    bool inSitu = false;
    py::object leadLength;
    py::object leadDiameter;
    py::dict placement;  // the in-place options, by their keywords
    // The firing's.
    py::object tankVoltage;
    py::object drive;
    py::object gapResistance;
    py::object fireElevation;
    py::object quench;
    py::object driveMode;
    py::object measuredModes;
};

// "X,Y" of a pair (X, Y), each as typed; `names` says what the pair holds.
std::string PairText(const py::object& value, const char* keyword, const char* names) {
    // Makes the exception without throwing it, for the two refusals below: a value that is no pair
    // at all, and a sequence of another length.
    const auto notAPair = [&] {
        return py::type_error(std::string(keyword) + " must be a pair " + names + " or None");
    };
    // A str is a sequence too, so it is turned away first; otherwise "12" would pass for the pair
    // "1" and "2". Tuples and lists are both taken.
    if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value)) throw notAPair();
    const auto pair = value.cast<py::sequence>();
    if (pair.size() != 2) throw notAPair();
    // Each half follows the rules for a single value, so (300, 150) gives "300,150", a str half
    // stays as typed, and a half that is no number raises the TypeError with this keyword.
    return TypedText(pair[0], keyword) + "," + TypedText(pair[1], keyword);
}

// The keyword of a command-line option in Python's spelling, its unit last:
// --toroid-height=IN is toroid_height_in, --strike-rail=D,H strike_rail.
std::string KeywordOf(const driver::OptionInfo& option) {
    std::string keyword(option.name);
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    if (option.valueName == "IN") keyword += "_in";
    // The unit keeps Python's mixed spelling, so "KHZ" adds "_kHz". A value name not listed here
    // adds nothing, so an in-place option in a new unit gets a keyword without its unit until a
    // line is added.
    if (option.valueName == "KHZ") keyword += "_kHz";
    if (option.valueName == "PF") keyword += "_pF";
    if (option.valueName == "NF") keyword += "_nF";
    return keyword;
}

// An option's value as typed: a number or a str, or a pair of them for an
// option of two values ("D,H").
std::string OptionText(const py::handle& value, const driver::OptionInfo& option,
                       const std::string& keyword) {
    // The comma in the option's value name decides the form: "IN" asks for one value and "D,H" for
    // two.
    if (option.valueName.find(',') == std::string_view::npos) return TypedText(value, keyword);
    if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value) ||
        py::len(value) != 2) {
        // The message quotes the table's value name, so for the strike rail it reads "strike_rail
        // must be a pair (D,H) or None".
        throw py::type_error(keyword + " must be a pair (" + std::string(option.valueName) +
                             ") or None");
    }
    const auto pair = value.cast<py::sequence>();
    return TypedText(pair[0], keyword) + "," + TypedText(pair[1], keyword);
}

// "OD,d" of a pair (OD, d), each as typed.
std::string ToroidText(const py::object& toroid) {
    const auto notAPair = [] { return py::type_error("toroid must be a pair (OD, d) or None"); };
    // A str is refused before the test for a sequence, for the same reason as in PairText: its
    // characters would count as items. The pair (24, 6) then becomes "24,6".
    if (py::isinstance<py::str>(toroid) || !py::isinstance<py::sequence>(toroid)) throw notAPair();
    const auto pair = toroid.cast<py::sequence>();
    if (pair.size() != 2) throw notAPair();
    return TypedText(pair[0], "toroid") + "," + TypedText(pair[1], "toroid");
}

// The options as the command line would give them, read by its own parser.
driver::CommandLine ReadOptions(const Options& given) {
    // Collects the arguments one by one and parses them together at the end, so rules that join
    // several options are applied by the command line's parser and not repeated here.
    std::vector<std::string> arguments;
    if (!given.threads.is_none()) {
        // Stricter than the other options: neither a str nor a float is taken. The bool has to be
        // excluded by name because PyLong_Check accepts it.
        if (!PyLong_Check(given.threads.ptr()) || py::isinstance<py::bool_>(given.threads)) {
            throw py::type_error("threads must be an int or None");
        }
        arguments.push_back("--threads=" + std::string(py::str(given.threads)));
    }
    // `--option=TEXT` of a value given (not None), as typed.
    const auto typed = [&](const char* option, const py::object& value, const char* keyword) {
        // `option` already ends in "=", so the text is simply appended. For None no argument is
        // made, and the parser sees the option as absent.
        if (!value.is_none()) arguments.push_back(option + TypedText(value, keyword));
    };
    typed("--target-k=", given.targetK, "target_k");
    // The keyword's default is 1.0 and not None, so this argument is passed in an ordinary call
    // too, whether or not a second opinion is asked for.
    typed("--former-permittivity=", given.formerPermittivity, "former_permittivity");
    if (given.secondOpinion) arguments.emplace_back("--second-opinion");
    if (!given.toroid.is_none()) arguments.push_back("--toroid=" + ToroidText(given.toroid));
    typed("--top-capacitance=", given.topCapacitance, "top_capacitance_pF");
    typed("--tank-capacitance=", given.tankCapacitance, "tank_capacitance_nF");
    typed("--lead-length=", given.leadLength, "lead_length_in");
    typed("--lead-diameter=", given.leadDiameter, "lead_diameter_in");
    if (given.inSitu) arguments.emplace_back("--in-situ");
    typed("--tank-voltage=", given.tankVoltage, "tank_voltage_kV");
    if (!given.drive.is_none()) {
        arguments.push_back("--drive=" + PairText(given.drive, "drive", "(VBUS, ON_US)"));
    }
    typed("--gap-resistance=", given.gapResistance, "gap_resistance_ohm");
    typed("--fire-elevation=", given.fireElevation, "fire_elevation_in");
    typed("--quench=", given.quench, "quench");
    typed("--drive-mode=", given.driveMode, "drive_mode");
    if (!given.measuredModes.is_none()) {
        arguments.push_back("--measured-modes=" +
                            PairText(given.measuredModes, "measured_modes", "(F1, F2)"));
    }
    // The in-place options, by the command line's own table.
    const std::vector<driver::OptionInfo> inSitu = driver::InSituOptions();
    for (const auto& [key, value] : given.placement) {
        const std::string keyword = py::str(key);
        // The search compares Python spellings: each option of the table is turned into its
        // keyword and held against the one given. The iterator found points into the local copy
        // `inSitu`, which therefore has to live through the loop.
        const auto option = std::find_if(inSitu.begin(), inSitu.end(),
                                         [&](const auto& o) { return KeywordOf(o) == keyword; });
        // calculate() collects every keyword it does not list in `placement`, so Python itself
        // refuses none of them. A misspelt keyword is caught here, with the wording Python would
        // use.
        if (option == inSitu.end()) {
            throw py::type_error("calculate() got an unexpected keyword argument '" + keyword +
                                 "'");
        }
        // Comes after the lookup, so an unknown keyword is refused even when its value is None.
        if (value.is_none()) continue;
        arguments.push_back("--" + std::string(option->name) + "=" +
                            OptionText(value, *option, keyword));
    }
    const auto parsed = driver::ParseCommandLine(arguments);
    // The parser returns either the options or a usage error; the error's own message goes to
    // Python as a ValueError.
    if (const auto* usage = std::get_if<driver::UsageError>(&parsed)) {
        throw py::value_error(usage->message);
    }
    return std::get<driver::CommandLine>(parsed);
}

Results Calculate(const Design& design, const std::optional<Settings>& settings,
                  const Options& given, const py::object& progress) {
    // Options are read first, so a bad option is reported before a bad setting or a bad design
    // value, and before any calculation starts.
    const driver::CommandLine line = ReadOptions(given);
    Results r;
    r.settingsGiven = settings.has_value();
    // Has to precede ReadDesign, which needs the elevation step for the dialogue's checks.
    r.settings = settings ? ReadSettings(*settings) : RunDefaults{};

    std::ostringstream dialogue;
    report::Console console(dialogue);
    // Written before ReadDesign puts its greeting on the same console, so the message opens the
    // console's text. Settings() with its defaults gives the same values as None but not this
    // message.
    if (!r.settingsGiven) driver::WriteDefaultsMessage(console);
    r.inputs = ReadDesign(design, r.settings.elevationStep, console);
    r.dialogue = dialogue.str();

    calculation::CalculationOptions options;
    if (line.threadsSetting) {
        // Without the threads option the count keeps its own default; 0 is used when the setting
        // yields no number.
        options.threads.count = filament::ParseThreadCount(*line.threadsSetting).value_or(0);
    }
    SweepWatch watch(progress);
    // The same options go to both calls below, so a sweep made for the additions reports its
    // progress and can be stopped as well.
    options.sweepObserver = watch.Observer();
    try {
        // Lets other Python threads run during the calculation. Nothing in this scope may touch a
        // Python object except through the observer, which takes the GIL back. The scope ends with
        // the try block, also when Stopped is thrown, so the GIL is held again in the catch and
        // after it.
        py::gil_scoped_release released;
        r.results = calculation::Calculate(r.inputs, r.settings, options);
        // Works on the finished results of the line above, so the two calls cannot change places.
        r.additions = calculation::ComputeAdditions(r.inputs, r.settings, r.results, options,
                                                    driver::AdditionRequestsOf(line));
    } catch (const SweepWatch::Stopped&) {
    }
    // Turns a stop into the Python error that caused it. Because it throws, the unfinished results
    // in `r` do not reach the caller.
    watch.RaiseIfStopped();
    return r;
}

// --- Results as Python values ---------------------------------------------

py::object Namespace(py::kwargs fields) {
    // Each entry of `fields` becomes an attribute of a new object. Entries added to the dict
    // afterwards do not show in it, so the dict must be complete at the call.
    return py::module_::import("types").attr("SimpleNamespace")(**fields);
}

template <typename T, typename Items, typename Field>
py::array_t<T> Column(const Items& items, Field field) {
    // The array is made at its full length and then filled, one element for each item, in the
    // items' order. An empty input gives an array of length 0, not None.
    py::array_t<T> column(static_cast<py::ssize_t>(std::size(items)));
    // This view writes without bounds checks; the index stays in range because the array was sized
    // from the same items the loop runs over.
    auto out = column.template mutable_unchecked<1>();
    py::ssize_t i = 0;
    for (const auto& item : items) out(i++) = field(item);
    return column;
}

py::object RowsOf(const std::vector<CouplingRow>& rows) {
    // Three columns of equal length, where one index means one elevation. Serves the sweep's rows,
    // the target's crossings and the coupling at the tap alike, so all of them have the same
    // attributes.
    py::kwargs fields;
    fields["elevation_in"] =
        Column<float>(rows, [](const CouplingRow& row) { return row.positionInches; });
    fields["M_uH"] = Column<double>(rows, [](const CouplingRow& row) { return row.M; });
    fields["K"] = Column<float>(rows, [](const CouplingRow& row) { return row.K; });
    return Namespace(fields);
}

template <typename T, size_t N>
py::array_t<T> ArrayOf(const std::array<T, N>& values) {
    // Copies the values into memory owned by NumPy, so a change made to the array in Python does
    // not reach the run's results.
    return Column<T>(values, [](T x) { return x; });
}

py::object OperatingOf(const OperatingTable& table) {
    py::kwargs fields;
    fields["ctoroid_pF"] = ArrayOf(table.Ctoroid);
    fields["fres_kHz"] = ArrayOf(table.Fres);
    fields["cpri_nF"] = ArrayOf(table.Cpri);
    fields["zpri_ohm"] = ArrayOf(table.Zpri);
    fields["zsec_ohm"] = ArrayOf(table.Zsec);
    fields["qsec"] = ArrayOf(table.Qsec);
    fields["rac_ohm"] = ArrayOf(table.Rac);
    // Without lambda_row the attribute is None instead of an array of figures that were not asked
    // for. The cast to py::object gives the two branches a common type.
    fields["lambda_ft"] = table.showLambda ? py::object(ArrayOf(table.Lambda)) : py::none();
    return Namespace(fields);
}

py::object SecondOpinionOf(const SecondOpinion& o) {
    // The report's figures and the coaxial-loop figures come from the same rows, so M_uH[i] and
    // M_loops_uH[i] belong to the same elevation, as do K[i] and K_loops[i].
    py::kwargs rows;
    rows["elevation_in"] =
        Column<float>(o.rows, [](const CouplingCheck& row) { return row.positionInches; });
    rows["M_uH"] = Column<double>(o.rows, [](const CouplingCheck& row) { return row.M; });
    rows["M_loops_uH"] =
        Column<double>(o.rows, [](const CouplingCheck& row) { return row.MLoops; });
    rows["K"] = Column<float>(o.rows, [](const CouplingCheck& row) { return row.K; });
    rows["K_loops"] = Column<double>(o.rows, [](const CouplingCheck& row) { return row.KLoops; });
    // Gives the three capacitance checks one shape, each with its picofarads and its unloaded
    // frequency.
    const auto capacitance = [](const CapacitanceCheck& check) {
        py::kwargs fields;
        fields["pF"] = check.picofarads;
        fields["unloaded_kHz"] = check.unloadedKilohertz;
        return Namespace(fields);
    };
    py::kwargs fields;
    fields["lp_uH"] = o.Lp;
    fields["lp_loops_uH"] = o.LpLoops;
    fields["ls_uH"] = o.Ls;
    fields["rows"] = Namespace(rows);
    fields["medhurst"] = capacitance(o.medhurst);
    fields["knight_air"] = capacitance(o.knightAir);
    fields["former_permittivity"] = o.formerPermittivity;
    fields["knight_former"] = capacitance(o.knightFormer);
    return Namespace(fields);
}

// A value, or None.
template <typename T>
py::object OrNone(const std::optional<T>& value) {
    return value ? py::cast(*value) : py::none();
}

py::object TapOf(const PrimaryTap& tap) {
    // A search without turns found no tap, so there is no place to describe and the whole object
    // is None.
    if (!tap.search.turns) return py::none();
    py::kwargs fields;
    fields["turns"] = tap.place.turns;
    fields["diameter_in"] = tap.place.diameterInches;
    fields["height_in"] = tap.place.heightInches;
    fields["conductor_in"] = tap.place.conductorInches;
    fields["lp_uH"] = tap.Lp;
    fields["crossings"] = tap.search.crossings;
    fields["monotonic"] = tap.search.monotonic;
    fields["at_step"] = tap.search.atStep;
    return Namespace(fields);
}

// The primary that would tune the tank when no tap does, its sizes as the
// JSON gives them (None where the shape has none).
py::object SuggestedOf(const TunedResonance& t, int32_t coilType) {
    // Takes the part that the tuning and the resonator in place have in common. Both levels may be
    // empty, and the outer one must be tested first: there may be no failure to tune, or a failure
    // for which no primary is suggested.
    if (!t.cannotTune || !t.cannotTune->suggested) return py::none();
    const SuggestedPrimary& p = *t.cannotTune->suggested;
    py::kwargs primary;
    primary["turns"] = p.turns;
    // The table of shapes says which sizes exist: an outer diameter for a shape with a band, a
    // height for one that climbs. The others are None, so that a meaningless number is not shown.
    const inductance::PrimaryShape& shape = inductance::PrimaryShapeOf(coilType);
    primary["outer_diameter_in"] = shape.band ? py::cast(p.outerDiameterInches) : py::none();
    primary["height_in"] = shape.climbs ? py::cast(p.heightInches) : py::none();
    primary["lp_uH"] = p.Lp;
    return Namespace(primary);
}

// The resonator in place, the JSON's `in_situ` in Python's lower case: the
// capacitances and Fres in place (None when the field could not be
// modelled, `problem` saying why), the report's beside them, and with a tank
// capacitor the inductance and the taps they imply.
py::object InSituOf(const InSituResults& s, int32_t coilType) {
    py::kwargs fields;
    fields["problem"] = OrNone(s.problem);
    // One flag governs all the figures that come from the field; without it their members would be
    // shown as if they had been computed. The report's two figures do not depend on it and are
    // given in both cases.
    const bool modelled = !s.problem;
    const InSituCapacitance& c = s.capacitance;
    fields["topload_pF"] = modelled ? py::cast(c.toploadPf) : py::none();
    fields["secondary_pF"] = modelled ? py::cast(c.secondaryPf) : py::none();
    fields["secondary_alone_pF"] = modelled ? py::cast(c.secondaryAlonePf) : py::none();
    fields["total_pF"] = modelled ? py::cast(c.totalPf) : py::none();
    fields["fres_kHz"] = modelled ? py::cast(s.resonance.Fres) : py::none();
    fields["report_ctot_pF"] = s.report.Ctot;
    fields["report_fres_kHz"] = s.report.Fres;
    fields["tank_nF"] = OrNone(s.tankNf);
    // The inductance and the taps mean something only with a tank capacitor, so the three are None
    // together when none was given.
    fields["lp_tuning_uH"] = s.tankNf ? py::cast(s.LpTarget) : py::none();
    fields["tap"] = s.tankNf ? TapOf(s.classic) : py::none();
    fields["tap_loops"] = s.tankNf ? TapOf(s.loops) : py::none();
    fields["suggested_primary"] = SuggestedOf(s, coilType);
    return Namespace(fields);
}

py::object TuningOf(const TuningResults& t, const std::optional<TapAnswer>& answer,
                    int32_t coilType) {
    py::kwargs fields;
    // The toroid is absent when the topload was given as a capacitance. The casts to py::object
    // here and below are needed because the two branches of ?: must have one type.
    fields["toroid"] = t.toroid ? py::object(py::make_tuple(t.toroid->outsideDiameterInches,
                                                            t.toroid->circleDiameterInches))
                                : py::none();
    fields["topload_formula_pF"] = t.toploadFormulaPf;
    fields["topload_exact_pF"] = OrNone(t.toploadExactPf);
    const OperatingColumn& r = t.resonance;
    fields["ctot_pF"] = r.Ctot;
    fields["fres_kHz"] = r.Fres;
    fields["cpri_nF"] = r.Cpri;
    fields["zpri_ohm"] = r.Zpri;
    fields["zsec_ohm"] = r.Zsec;
    fields["qsec"] = r.Qsec;
    fields["rac_ohm"] = r.Rac;
    fields["lambda_ft"] = r.Lambda;
    fields["tank_nF"] = OrNone(t.tankNf);
    // LpTarget is a plain number even without a tank, so the test is made on tankNf and not on the
    // value.
    fields["lp_tuning_uH"] = t.tankNf ? py::cast(t.LpTarget) : py::none();
    fields["tap"] = t.tankNf ? TapOf(t.classic) : py::none();
    fields["tap_loops"] = t.tankNf ? TapOf(t.loops) : py::none();
    // Starts as None and is replaced just when no tap tunes, so the attribute exists in every
    // result and a script can test it for None.
    py::object cannotTune = py::none();
    if (t.cannotTune) {
        const TankRange& c = *t.cannotTune;
        py::kwargs range;
        range["shortest_tap_turns"] = c.shortestTapTurns;
        range["lp_shortest_tap_uH"] = c.LpShortest;
        range["lp_whole_uH"] = c.LpWhole;
        range["smallest_tank_nF"] = c.smallestNf;
        range["largest_tank_nF"] = c.largestNf;
        cannotTune = Namespace(range);
    }
    fields["cannot_tune"] = cannotTune;
    fields["suggested_primary"] = SuggestedOf(t, coilType);
    // The two branches of ?: yield a new object, so this reference is bound to a copy, not to the
    // answer's own member. Binding it to a const reference keeps the copy alive to the end of the
    // function, which the lines below need.
    const std::optional<TapCoupling>& coupling =
        answer ? answer->coupling : std::optional<TapCoupling>();
    fields["coupling_at_tap"] = coupling ? RowsOf(coupling->rows) : py::none();
    // Two conditions: there has to be a coupling at the tap, and a target has to have been
    // searched in it. A search that found no crossing gives empty arrays, not None.
    fields["target_crossings_at_tap"] =
        coupling && coupling->target ? RowsOf(coupling->target->crossings) : py::none();
    return Namespace(fields);
}

// The run's one answer to the tank capacitor, the JSON's `answer` in
// Python's lower case; None without a tank, without a pass or when no tap
// tunes.
py::object AnswerOf(const std::optional<TapAnswer>& answer, int32_t coilType) {
    // Both tests are needed: there may be no answer at all, or an answer whose search found no
    // tap.
    if (!answer || !answer->tap.search.turns) return py::none();
    const TapPlace& place = answer->tap.place;
    // May be empty, when the answer names no elevation; elevation_in is then None while the tap is
    // still given.
    const std::optional<CouplingRow> at = report::AnswerElevation(*answer);
    // A copy kept alive by the reference, as in TuningOf.
    const std::optional<TargetSearch>& target =
        answer->coupling ? answer->coupling->target : std::optional<TargetSearch>();
    py::kwargs fields;
    fields["tap_turns"] = place.turns;
    const inductance::PrimaryShape& shape = inductance::PrimaryShapeOf(coilType);
    // Sizes that the shape does not have are None here, whereas TapOf gives the diameter and the
    // height for every shape.
    fields["tap_diameter_in"] = shape.band ? py::cast(place.diameterInches) : py::none();
    fields["tap_height_in"] = shape.climbs ? py::cast(place.heightInches) : py::none();
    fields["tap_by"] = std::string(report::TapByName(answer->by));
    fields["elevation_in"] = at ? py::cast(at->positionInches) : py::none();
    fields["target_k"] = target ? py::cast(target->targetK) : py::none();
    fields["fres_kHz"] = answer->FresKilohertz;
    return Namespace(fields);
}

template <typename Item>
py::array_t<double> Readings(const std::vector<Item>& values) {
    // The braces allow a widening to double but no narrowing, so a vector whose items do not fit a
    // double exactly by type, such as 64-bit integers, would not compile.
    return Column<double>(values, [](Item x) { return double{x}; });
}

// The waveform's arrays beside the figures.
void AddWaveform(py::kwargs& fields, const FiringWaveform& w) {
    // Adds to the caller's dict, so the bang and the drive carry the waveform under the same
    // names. It has to be called before that dict is given to Namespace, which takes the entries
    // as they are at that moment.
    fields["sample_rate_MHz"] = w.sampleRateMegahertz;
    fields["t_us"] = Readings(w.timeMicroseconds);
    fields["primary_A"] = Readings(w.primaryAmperes);
    fields["secondary_kV"] = Readings(w.secondaryKilovolts);
}

py::object FiringOf(const FiringResults& f) {
    const FiringCircuit& c = f.circuit;
    py::kwargs circuit;
    // Tests two sources by name; whatever is neither in place nor by loops is shown as "formula",
    // so a new kind of tap needs its own branch here.
    circuit["tap_by"] = c.tapBy == TapBy::kInPlace ? "in place"
                        : c.tapBy == TapBy::kLoops ? "loops"
                                                   : "formula";
    circuit["Lp_uH"] = c.LpMicrohenries;
    circuit["Cp_nF"] = c.CpNanofarads;
    circuit["Rp_ohm"] = c.RpOhms;
    circuit["conductor_ohm"] = c.conductorOhms;
    circuit["gap_ohm"] = c.gapOhms;
    // Narrowed to float before it goes to Python, like Cs_pF, Rs_ohm and Fres_kHz below. Python
    // shows the float widened again, so a 0.1 would appear as 0.10000000149011612.
    circuit["Ls_uH"] = static_cast<float>(c.LsMicrohenries);
    circuit["Cs_pF"] = static_cast<float>(c.CsPicofarads);
    circuit["Cs_in_place"] = c.capacitanceInPlace;
    circuit["Rs_ohm"] = static_cast<float>(c.RsOhms);
    circuit["Fres_kHz"] = static_cast<float>(c.FresKilohertz);
    py::kwargs fields;
    fields["circuit"] = Namespace(circuit);
    // The rows are columns of equal length: one index picks one elevation with its coupling, its
    // two frequencies and its notch.
    py::kwargs rows;
    rows["elevation_in"] =
        Column<float>(f.rows, [](const FiringRow& r) { return r.positionInches; });
    rows["M_uH"] = Column<double>(f.rows, [](const FiringRow& r) { return r.M; });
    rows["K"] = Column<float>(f.rows, [](const FiringRow& r) { return r.K; });
    rows["F1_kHz"] = Column<double>(f.rows, [](const FiringRow& r) { return r.F1Kilohertz; });
    rows["F2_kHz"] = Column<double>(f.rows, [](const FiringRow& r) { return r.F2Kilohertz; });
    rows["notch_us"] =
        Column<double>(f.rows, [](const FiringRow& r) { return r.notchMicroseconds; });
    rows["notch_half_cycles"] =
        Column<double>(f.rows, [](const FiringRow& r) { return r.notchHalfCycles; });
    rows["measured_k"] = Column<double>(f.rows, [](const FiringRow& r) { return r.measuredK; });
    fields["rows"] = Namespace(rows);
    // A list of objects, not columns as in the rows: each entry is one transfer with its own
    // figures. It is empty when there is none.
    py::list transfers;
    for (const CompleteTransfer& t : f.completeTransfer) {
        py::kwargs one;
        one["a"] = t.a;
        one["b"] = t.b;
        one["k"] = t.k;
        one["elevation_in"] = t.positionInches;
        one["K_there"] = t.KThere;
        one["notch_us"] = t.notchMicroseconds;
        transfers.append(Namespace(one));
    }
    fields["complete_transfer"] = transfers;
    // Set to None first and replaced below when there is a bang, so the attribute is present
    // either way. The drive and the measured modes are handled in the same way.
    fields["bang"] = py::none();
    if (f.bang) {
        const FiringBang& b = *f.bang;
        py::kwargs bang;
        bang["elevation_in"] = b.positionInches;
        bang["M_uH"] = b.M;
        bang["K"] = b.K;
        bang["tank_kV"] = b.tankKilovolts;
        bang["energy_J"] = b.energyJoules;
        bang["peak_primary_A"] = b.peakPrimaryAmperes;
        bang["ideal_peak_secondary_kV"] = b.idealPeakSecondaryKilovolts;
        bang["peak_secondary_kV"] = b.peakSecondaryKilovolts;
        bang["peak_time_us"] = b.peakTimeMicroseconds;
        bang["notch_us"] = b.notchMicroseconds;
        // None when the bang has no quench time.
        bang["quench_us"] = OrNone(b.quenchMicroseconds);
        bang["end_us"] = b.endMicroseconds;
        AddWaveform(bang, b.waveform);
        fields["bang"] = Namespace(bang);
    }
    fields["drive"] = py::none();
    if (f.drive) {
        const FiringDrive& d = *f.drive;
        py::kwargs drive;
        drive["elevation_in"] = d.positionInches;
        drive["M_uH"] = d.M;
        drive["K"] = d.K;
        drive["bus_V"] = d.busVolts;
        drive["on_us"] = d.onMicroseconds;
        // Whatever is not the lower mode is shown as "upper", so a third mode would need a branch
        // of its own.
        drive["mode"] = d.mode == DriveMode::kLower ? "lower" : "upper";
        drive["end_us"] = d.endMicroseconds;
        drive["cut"] = d.cut;
        drive["switchings"] = d.switchings;
        drive["switching_kHz"] = d.switchingKilohertz;
        drive["peak_primary_A"] = d.peakPrimaryAmperes;
        drive["peak_tank_kV"] = d.peakTankKilovolts;
        drive["rms_tank_A"] = d.rmsTankAmperes;
        drive["secondary_kV_at_end"] = d.secondaryKilovoltsAtEnd;
        AddWaveform(drive, d.waveform);
        fields["drive"] = Namespace(drive);
    }
    fields["measured_modes"] = py::none();
    if (f.measuredModes) {
        const MeasuredModes& m = *f.measuredModes;
        py::kwargs modes;
        modes["F1_kHz"] = m.F1Kilohertz;
        modes["F2_kHz"] = m.F2Kilohertz;
        modes["k"] = m.k;
        modes["elevations_in"] = Column<float>(m.positionsInches, [](float e) { return e; });
        // Taken from the firing and not from the measured modes, and None when no elevation was
        // set.
        modes["elevation_set_in"] = OrNone(f.fireElevationInches);
        fields["measured_modes"] = Namespace(modes);
    }
    return Namespace(fields);
}

// A first-pass figure, or None when the sweep made no pass.
template <typename Figure>
py::object FirstPassFigure(const Results& r, Figure figure) {
    // `figure` is called only when there is a first pass, so the small functions in the binding
    // can read their field without a test. The Python type of the number follows from what they
    // return.
    if (!r.results.firstPass) return py::none();
    return py::cast(figure(*r.results.firstPass));
}

// --- Docstrings -----------------------------------------------------------

constexpr const char* kModuleDoc =
    R"(Corvane's coupling calculation for an air-cored resonant transformer.

A design is given as the dialogue of the console program tavro asks for it;
each number is read as the console reads the shortest decimal text of that
number, so the module and the program give the same bits:

    >>> import corvane
    >>> design = corvane.Design(shape="flat_spiral",
    ...     primary_inner_diameter_in=6, primary_outer_diameter_in=20,
    ...     primary_turns=8, primary_wire_diameter_in=0.25,
    ...     secondary_diameter_in=4.5, secondary_height_in=20,
    ...     secondary_turns=200, secondary_wire_diameter_in=0.0179,
    ...     first_elevation_in=0, last_elevation_in=10)
    >>> results = corvane.calculate(design)
    >>> results.rows.K[0]
    0.13560258
)";

// The shapes and keywords are written out by hand here, while MakeDesign takes them from the
// tables of shapes and questions. A question added to the table is demanded at once but appears in
// this text only when it is added here too.
constexpr const char* kDesignDoc =
    R"(The primary's shape and the answers to the dialogue's questions.

shape: 'flat_spiral', 'inverted_cone' or 'solenoid'. The keywords are the
questions that shape asks, every one needed, in inches and turns:
  solenoid:      primary_inner_diameter_in (its diameter), primary_height_in
  inverted_cone: primary_inner_diameter_in, primary_outer_diameter_in,
                 primary_turns, primary_height_in (the outer turn height)
  flat_spiral:   primary_inner_diameter_in, primary_outer_diameter_in
  every shape:   primary_turns, primary_wire_diameter_in,
                 secondary_diameter_in, secondary_height_in, secondary_turns,
                 secondary_wire_diameter_in, first_elevation_in,
                 last_elevation_in
A value is a number (read as the console reads its shortest decimal text)
or a str (read as typed). The values are checked by calculate(), as the
dialogue checks them.)";

constexpr const char* kSettingsDoc = R"(The run settings of tavro.ini.

elevation_step_in: distance between successive elevations (not 0);
max_top_capacitance_pF: the largest of the eight added top capacitances of
the operating table; toroid_table: the toroid capacitance table at the end
of the results file; lambda_row: the quarter-wavelength line and row.)";

// The ranges named in this text are not tested in this module: ReadOptions passes the values on
// and the command line's parser judges them. A changed limit or a new option there has to be
// brought into this text by hand.
constexpr const char* kCalculateDoc =
    R"(Runs the design: the elevation sweep with its first pass, the operating
table and, when the settings ask for it, the toroid table; with a topload or
a tank capacitor, the tuning.

design: a corvane.Design.
settings: a corvane.Settings, as a run with a tavro.ini holding them; None:
    the built-in settings, as a run without tavro.ini (whose console shows
    the defaults file's message).
threads: threads for the double sum, 1 to 256 as --threads takes them;
    None: one per allowed processor.
target_k: the coupling whose elevations are searched, 0 < K < 1
    (--target-k); the crossings are in Results.target_crossings.
second_opinion: Lp, M and K by coaxial loops and Knight's self-capacitance
    beside the report's (--second-opinion), in Results.second_opinion.
former_permittivity: relative permittivity of a solid secondary former for
    the second opinion, 1 to 100 (--former-permittivity).
toroid: a toroidal topload (OD, d), outside and tube diameters in inches,
    0 < d < OD (--toroid OD,d).
top_capacitance_pF: the topload as a capacitance added at the top terminal
    instead, > 0 (--top-capacitance).
tank_capacitance_nF: the primary capacitor, > 0 (--tank-capacitance): the
    tap that tunes it to the secondary with the topload, and M and K at the
    tap over the sweep (with target_k, its elevations at the tap too).
    The tuning is in Results.tuning, its warnings in Results.warnings, the
    one answer (the leading tap and the secondary's elevation for target_k)
    in Results.answer.
lead_length_in, lead_diameter_in: with a tank capacitor, the leads to it as
    one straight round wire (--lead-length, --lead-diameter; the diameter
    by default the primary's wire): its inductance adds to Lp at the tap.
in_situ: the resonator in place (--in-situ), in Results.in_situ; the toroid
    is toroid's. The placement options of the command line are keywords of
    their names with their unit (tavro --help): toroid_height_in,
    ground_height_in, strike_rail=(D, H), winding_potential='linear' or
    'quarter-wave', and any the program adds; each needs in_situ=True.
tank_voltage_kV: fire the coil at the tap, the tank charged to this many
    kV (--tank-voltage); needs tank_capacitance_nF, as do the rest:
drive: a full bridge's (VBUS, ON_US), volts and microseconds (--drive);
gap_resistance_ohm: the gap while it conducts, default 1 (--gap-resistance);
fire_elevation_in: where the bang and the burst fire (--fire-elevation);
quench: "first-notch" (the default) or "never" (--quench);
drive_mode: "lower" (the default) or "upper" (--drive-mode);
measured_modes: (F1, F2) in kHz measured on the coils (--measured-modes).
    Any of them gives Results.firing.
progress: called on the calling thread as the sweep goes, with the pass
    now running (from 1), the number of passes and the share of that pass
    done (0 when it starts); with a tank capacitor the sweep at the tap
    follows and calls it again from pass 1. An exception it raises stops
    the sweep.

Returns a corvane.Results. The sum runs on the program's threads with the
GIL released. Ctrl-C (KeyboardInterrupt) stops the sweep between two chunks
of its sum and is raised; so is an exception of progress.

Raises corvane.DesignRefused (a ValueError) for a value the dialogue would
refuse, naming its keyword and carrying the dialogue's own words; ValueError
for an option the command line would refuse; TypeError for a design value
that is not a number or a str.)";

// The attribute names listed here are those that the converters above put into their namespaces,
// typed a second time, so a rename in one place needs the other as well.
constexpr const char* kResultsDoc = R"(The results of one run.

Key figures of the first pass (None when the sweep made no pass), named as
in the JSON document: lp_uH, ls_uH, figure_of_merit, primary_wire_length_cm,
secondary_wire_length_cm, primary_wire_length_ft, secondary_wire_length_ft,
secondary_wire_gauge_awg, dc_resistance_ohm, self_capacitance_pF.
rows: elevation_in (float32), M_uH (float64), K (float32), one per pass.
operating: the operating table, arrays by added capacitance: ctoroid_pF,
    fres_kHz, cpri_nF, zpri_ohm, zsec_ohm, qsec, rac_ohm, lambda_ft (None
    without lambda_row).
target_crossings: rows where K equals target_k (None without target_k).
second_opinion: the coaxial-loop and Knight figures (None when not asked
    for, or when the sweep made no pass).
tuning: with a topload or a tank capacitor (None otherwise, or when the
    sweep made no pass): toroid (OD, d), topload_formula_pF and
    topload_exact_pF (None for a given capacitance or a torus without a
    hole); with the topload on top ctot_pF, fres_kHz, cpri_nF, zpri_ohm,
    zsec_ohm, qsec, rac_ohm, lambda_ft; tank_nF and, with it, lp_tuning_uH,
    tap and tap_loops (by the formula and by coaxial loops: turns from the
    inner or bottom end, diameter_in and height_in of the winding there,
    lp_uH, crossings, monotonic, at_step; None when no tap tunes),
    cannot_tune (the range of tanks this primary tunes, when no tap does),
    coupling_at_tap (rows as above) and target_crossings_at_tap.
firing: with a firing keyword (None otherwise, or when no tap tunes), as
    the JSON's firing: circuit (tap_by, Lp_uH, Cp_nF, Rp_ohm, conductor_ohm,
    gap_ohm, Ls_uH, Cs_pF, Cs_in_place, Rs_ohm, Fres_kHz); rows, NumPy
    arrays elevation_in, M_uH, K, F1_kHz, F2_kHz, notch_us,
    notch_half_cycles, measured_k; complete_transfer, a list of a, b, k,
    elevation_in, K_there, notch_us; bang and drive with their figures and
    the waveforms t_us, primary_A, secondary_kV as NumPy arrays (None when
    not asked for); measured_modes (F1_kHz, F2_kHz, k, elevations_in,
    elevation_set_in).
warnings: the tuning's warnings, each with kind and message, as the
    program writes them on standard error and in the JSON.
messages: the calculation's console messages, each with source and x.
to_json(): the JSON document; results_file_bytes(), console_bytes(): the
    program's bytes (results_file_text() and console_text() are the same).)";

constexpr const char* kResultsFileBytesDoc =
    "The results file's bytes, as the program writes them (CR LF line ends).";
constexpr const char* kConsoleBytesDoc =
    "The bytes the program writes to standard output for this run, the dialogue included (the "
    "typed answers are not echoed). file_name_asked: as a run without a results-file name on its "
    "command line, which asks for it.";

}  // namespace
}  // namespace tavro::python

PYBIND11_MODULE(corvane, m) {
    using namespace tavro;
    using namespace tavro::python;
    m.doc() = kModuleDoc;

    // The results are NumPy arrays: without NumPy the module would fail at
    // the first result, far from the cause, so it refuses to load at once.
    try {
        // The import is tried at the top of the module, before any type is registered.
        py::module_::import("numpy");
    } catch (py::error_already_set& missing) {
        // Just a failed import gets the friendlier message; another error raised while NumPy loads
        // is passed on as it is.
        if (!missing.matches(PyExc_ImportError)) throw;
        throw py::import_error(std::string("corvane needs NumPy, which cannot be imported (") +
                               missing.what() +
                               "): install the Debian package python3-numpy (or NumPy for this "
                               "Python)");
    }

    {
        // The dict serves as the namespace of the Python code below. Its builtins supply
        // ValueError and super, and its __name__ becomes the class's module, so a traceback shows
        // corvane.DesignRefused.
        py::dict scope;
        scope["__builtins__"] = py::module_::import("builtins");
        scope["__name__"] = "corvane";
        // Written in Python because the class needs an __init__ of its own. The base class gets
        // the text "field: refusal", which is what str() of the error shows, and the three parts
        // remain available as attributes.
        py::exec(R"(
class DesignRefused(ValueError):
    """A design value the dialogue would refuse.

    field: the keyword of the value; answer: its text as read; refusal: the
    dialogue's own words."""

    def __init__(self, field, answer, refusal):
        super().__init__(f"{field}: {refusal}")
        self.field = field
        self.answer = answer
        self.refusal = refusal
)",
                 scope, scope);
        // release() hands over the reference without giving it up, so the class is not freed when
        // the C++ objects go. It must be set before Refuse can be called, which holds because the
        // module's functions are not reachable until this code has finished.
        gDesignRefused = py::object(scope["DesignRefused"]).release();
    }
    // The same class object that Refuse raises, so `except corvane.DesignRefused` in a script
    // catches it.
    m.attr("DesignRefused") = gDesignRefused;

    py::class_<Design>(m, "Design", kDesignDoc)
        .def(py::init(&MakeDesign), py::arg("shape"))
        .def_readonly("shape", &Design::shape)
        .def("__getattr__",
             [](const Design& d, const std::string& name) -> py::object {
                 // Python calls __getattr__ after the ordinary lookup has failed, so `shape` and
                 // the methods do not come this way. A value is returned as it was given: 6 stays
                 // an int and "6" a str.
                 for (const auto& [keyword, value] : d.values) {
                     if (keyword == name) return value;
                 }
                 // It has to be an AttributeError: hasattr() and getattr() with a default rely on
                 // that type to learn that a name is missing.
                 throw py::attribute_error("Design has no value '" + name + "'");
             })
        .def("__repr__", &DesignRepr)
        .def_static("from_answers", &DesignFromAnswers, py::arg("path"), kFromAnswersDoc)
        .def("to_answers", &AnswersText,
             "The dialogue's answers file of this design (as examples/*.answers): the shape's "
             "number and each value as typed, one a line.")
        .def_static("from_json", &DesignFromJson, py::arg("text"), kFromJsonDoc)
        .def("to_json", &DesignJson,
             "The design as JSON, the members of the JSON view's `inputs` (every value read as "
             "the dialogue reads it; DesignRefused for one it refuses).");

    // The default arguments are taken from the run's own built-in settings, so they cannot drift
    // apart from them.
    const RunDefaults builtIn;
    py::class_<Settings>(m, "Settings", kSettingsDoc)
        .def(py::init([](py::object step, py::object capacitance, bool toroid, bool lambda) {
                 // Filled by position, so the order must match the fields of Settings; the two
                 // bools, and likewise the two objects, could be swapped without an error from the
                 // compiler.
                 return Settings{std::move(step), std::move(capacitance), toroid, lambda};
             }),
             py::kw_only(), py::arg(kStepKeyword) = double{builtIn.elevationStep},
             py::arg(kCapacitanceKeyword) = double{builtIn.maxTopCapacitance},
             py::arg("toroid_table") = builtIn.toroidTableSwitch == 1,
             py::arg("lambda_row") = builtIn.lambdaSwitch == 1)
        .def_readonly(kStepKeyword, &Settings::elevationStep)
        .def_readonly(kCapacitanceKeyword, &Settings::maxTopCapacitance)
        .def_readonly("toroid_table", &Settings::toroidTable)
        .def_readonly("lambda_row", &Settings::lambdaRow)
        .def("__repr__", &SettingsRepr);

    // Returned as bytes, since a std::string would be decoded to a Python str on the way. The CR
    // LF line ends thus arrive as they are.
    const auto resultsFileBytes = [](const Results& r) { return py::bytes(ResultsFileText(r)); };
    // One function bound under two names below, so console_bytes and console_text cannot differ.
    const auto consoleBytes = [](const Results& r, bool fileNameAsked) {
        return py::bytes(ConsoleText(r, fileNameAsked));
    };
    // No constructor is bound, so Python gets a Results from calculate() alone. The properties
    // convert on each access: results.rows builds three new arrays every time, so a loop should
    // keep `rows` in a variable instead of reading results.rows.K[i] at each step.
    py::class_<Results>(m, "Results", kResultsDoc)
        .def_property_readonly("lp_uH",
                               [](const Results& r) {
                                   return FirstPassFigure(
                                       r, [](const FirstPassResults& f) { return f.Lp; });
                               })
        .def_property_readonly("ls_uH",
                               [](const Results& r) {
                                   return FirstPassFigure(
                                       r, [](const FirstPassResults& f) { return f.Ls; });
                               })
        .def_property_readonly("figure_of_merit",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondary.figureOfMerit;
                                   });
                               })
        .def_property_readonly("primary_wire_length_cm",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.primaryWireLengthCm;
                                   });
                               })
        .def_property_readonly("secondary_wire_length_cm",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondaryWireLengthCm;
                                   });
                               })
        .def_property_readonly("primary_wire_length_ft",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.primaryWireFeet;
                                   });
                               })
        .def_property_readonly("secondary_wire_length_ft",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondaryWireFeet;
                                   });
                               })
        .def_property_readonly("secondary_wire_gauge_awg",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondary.gauge;
                                   });
                               })
        .def_property_readonly("dc_resistance_ohm",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondary.dcResistanceOhms;
                                   });
                               })
        .def_property_readonly("self_capacitance_pF",
                               [](const Results& r) {
                                   return FirstPassFigure(r, [](const FirstPassResults& f) {
                                       return f.secondary.selfCapacitancePf;
                                   });
                               })
        .def_property_readonly("elevation_step_used_in",
                               [](const Results& r) { return r.results.elevationStep; })
        .def_property_readonly("passes",
                               [](const Results& r) { return std::max(r.results.passes, 0); })
        .def_property_readonly("rows", [](const Results& r) { return RowsOf(r.results.rows); })
        .def_property_readonly("operating",
                               [](const Results& r) { return OperatingOf(r.results.operating); })
        .def_property_readonly("target_crossings",
                               [](const Results& r) {
                                   return r.additions.target ? RowsOf(r.additions.target->crossings)
                                                             : py::none();
                               })
        .def_property_readonly("second_opinion",
                               [](const Results& r) {
                                   return r.additions.secondOpinion
                                              ? SecondOpinionOf(*r.additions.secondOpinion)
                                              : py::none();
                               })
        .def_property_readonly("tuning",
                               [](const Results& r) {
                                   // The answer goes along with the tuning because the coupling at
                                   // the tap is stored in it, and the shape because it decides
                                   // which sizes of a suggested primary are shown.
                                   return r.additions.tuning
                                              ? TuningOf(*r.additions.tuning, r.additions.answer,
                                                         r.inputs.coilType)
                                              : py::none();
                               })
        .def_property_readonly("in_situ",
                               [](const Results& r) {
                                   return r.additions.inSitu
                                              ? InSituOf(*r.additions.inSitu, r.inputs.coilType)
                                              : py::none();
                               })
        .def_property_readonly("firing",
                               [](const Results& r) {
                                   return r.additions.firing ? FiringOf(*r.additions.firing)
                                                             : py::none();
                               })
        .def_property_readonly(
            "answer",
            [](const Results& r) { return AnswerOf(r.additions.answer, r.inputs.coilType); })
        .def_property_readonly(
            "warnings",
            [](const Results& r) {
                py::list warnings;
                // Gathered anew from the additions at each access. This is the way the warnings
                // reach Python, since WriteRun drops those it writes.
                for (const report::TuningWarning& warning : report::RunWarningsOf(r.additions)) {
                    py::kwargs fields;
                    fields["kind"] = std::string(warning.kind);
                    fields["message"] = warning.text;
                    warnings.append(Namespace(fields));
                }
                return warnings;
            })
        .def_property_readonly("messages",
                               [](const Results& r) {
                                   py::list messages;
                                   for (const RunMessage& message : r.results.messages) {
                                       py::kwargs fields;
                                       // Two sources are told apart: whatever is not the primary's
                                       // inductance is named as the secondary's.
                                       fields["source"] =
                                           message.source == RunMessage::Source::kPrimaryInductance
                                               ? "primary_inductance"
                                               : "secondary_inductance";
                                       fields["x"] = message.x;
                                       // The words come from the report's own writer, given the
                                       // same x, so they match the record in the run's texts.
                                       fields["text"] = report::IllegalValueRecord(message.x);
                                       messages.append(Namespace(fields));
                                   }
                                   return messages;
                               })
        .def("to_json", &JsonText,
             "The JSON document of the run, as tavro --json writes it (docs/results.schema.json).")
        .def("results_file_bytes", resultsFileBytes, kResultsFileBytesDoc)
        .def("console_bytes", consoleBytes, py::kw_only(), py::arg("file_name_asked") = false,
             kConsoleBytesDoc)
        // The first names of the two, kept for the scripts that use them.
        .def("results_file_text", resultsFileBytes, kResultsFileBytesDoc)
        .def("console_text", consoleBytes, py::kw_only(), py::arg("file_name_asked") = false,
             kConsoleBytesDoc);

    m.def(
        "calculate",
        [](const Design& design, const std::optional<Settings>& settings, py::object threads,
           py::object targetK, bool secondOpinion, py::object formerPermittivity, py::object toroid,
           py::object topCapacitance, py::object tankCapacitance, py::object progress, bool inSitu,
           py::object leadLength, py::object leadDiameter, py::object tankVoltage, py::object drive,
           py::object gapResistance, py::object fireElevation, py::object quench,
           py::object driveMode, py::object measuredModes, py::kwargs placement) {
            // Three orders meet here. The parameters above must match the list of py::arg below,
            // because pybind11 joins them by position, and the values in the braces must match the
            // fields of Options, whose order is different. `progress` stays outside Options
            // because it is no option of the command line.
            return Calculate(
                design, settings,
                Options{std::move(threads), std::move(targetK), secondOpinion,
                        std::move(formerPermittivity), std::move(toroid), std::move(topCapacitance),
                        std::move(tankCapacitance), inSitu, std::move(leadLength),
                        std::move(leadDiameter), py::dict(placement), std::move(tankVoltage),
                        std::move(drive), std::move(gapResistance), std::move(fireElevation),
                        std::move(quench), std::move(driveMode), std::move(measuredModes)},
                progress);
        },
        kCalculateDoc, py::arg("design"), py::arg("settings") = py::none(), py::kw_only(),
        py::arg("threads") = py::none(), py::arg("target_k") = py::none(),
        py::arg("second_opinion") = false, py::arg("former_permittivity") = 1.0,
        py::arg("toroid") = py::none(), py::arg("top_capacitance_pF") = py::none(),
        py::arg("tank_capacitance_nF") = py::none(), py::arg("progress") = py::none(),
        py::arg("in_situ") = false, py::arg("lead_length_in") = py::none(),
        py::arg("lead_diameter_in") = py::none(), py::arg("tank_voltage_kV") = py::none(),
        py::arg("drive") = py::none(), py::arg("gap_resistance_ohm") = py::none(),
        py::arg("fire_elevation_in") = py::none(), py::arg("quench") = py::none(),
        py::arg("drive_mode") = py::none(), py::arg("measured_modes") = py::none());
}
