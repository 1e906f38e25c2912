// Random and malformed answer streams and defaults files, fed to the real
// dialogue, sweep and report with small coils. Whatever the input, a run
// ends with status 0 or 1, never shows NaN or an infinity as a number, and
// writes nothing but printable text and line ends; on several threads it
// writes the same bytes as on one. Run under the sanitized build, it also
// finds any undefined behaviour on these paths; each dialogue also runs
// through the sanitized executable, which must write the same.
//
// The case count is bounded so the suite stays fast; TAVRO_FUZZ_CASES and
// TAVRO_FUZZ_SEED widen or move the search.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/run_driver.h"

namespace tavro::driver {
namespace {

class AnswerGenerator {
public:
    explicit AnswerGenerator(uint32_t seed) : random_(seed) {}

    std::string Shape() {
        static const std::vector<std::string> odd = {
            "0",           "4",          "-1",           "2.0",  "x",           "",
            ",",           "/",          "2 junk",       "+3",   "99999999999", "2147483647",
            "-2147483648", "2147483648", "2147483648*3", "1e-45"};
        if (Chance(0.15)) return Pick(odd);
        return Repeated(std::to_string(Uniform(1, 3)));
    }

    // Any real answer, sometimes swapped for a tiny or denormal value, one near
    // the ends of the 32-bit real range, or given a repeat count past 2^31.
    // (The integer limits are drawn for the shape only: as an elevation, where
    // an answer may land once a refusal shifts the stream, 2^31 would make a
    // sweep of a billion passes, which is allowed but far too long here.)
    std::string Odd(std::string usual) {
        static const std::vector<std::string> limits = {"3.4028235e38",  "-3.4028235e38",
                                                        "3.4028234e38",  "3.4028236e38",
                                                        "-3.4028236e38", "1.7014118e38"};
        const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
        if (roll < 0.06) return Tiny();
        if (roll < 0.09) return Pick(limits);
        return Repeated(std::move(usual));
    }

    // A length in inches: mostly a small coil, sometimes an edge.
    std::string Length() {
        static const std::vector<std::string> edges = {
            "0",     "-0",  "-4",        "1e-30", "1e-45", "1e30",  "3e38", "-3e38",
            "1.5+1", "2D0", ".",         "abc",   "1.5x",  "",      ",",    "/",
            "2*3",   "3*",  "  7  rest", "1e",    "1e39",  "0.0001"};
        if (Chance(0.2)) return Pick(edges);
        return Number(0.5, 30.0);
    }

    // Turns: small enough that an accepted coil sums quickly; the edges are
    // all values the checks must refuse or that leave a chain empty. Any of
    // them may land on an elevation question once a refusal shifts the
    // stream, so none is a mid-sized number (8,191 turns, refused as turns,
    // would make 16,000 elevations): 1e10 is refused both as turns and as an
    // elevation.
    std::string Turns() {
        static const std::vector<std::string> edges = {
            "0", "-3", "0.01", "0.03", "1e10", "1e12", "-1e12", "1e38", "x", "", ",", "0.5"};
        if (Chance(0.2)) return Pick(edges);
        return Number(1.0, 12.0);
    }

    std::string Wire() {
        static const std::vector<std::string> edges = {"0", "-0.1", "1e-30", "5", "30", "", "wire"};
        if (Chance(0.2)) return Pick(edges);
        return Number(0.005, 0.3);
    }

    std::string Elevation() {
        static const std::vector<std::string> edges = {"0",   "-1e30", "1e30", "3e38",
                                                       "-10", "",      "q"};
        if (Chance(0.15)) return Pick(edges);
        return Number(-6.0, 6.0);
    }

    // The answers of one run, in dialogue order, with an extra tail so that
    // refused answers still find something to read; sometimes cut short.
    std::string Answers() {
        std::ostringstream out;
        const int shapeTries = Uniform(1, 3);
        for (int i = 0; i < shapeTries; ++i) out << Shape() << "\n";
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 4; ++i) out << Odd(Length()) << "\n";
            out << Odd(Turns()) << "\n" << Odd(Length()) << "\n" << Odd(Wire()) << "\n";
            out << Odd(Length()) << "\n" << Odd(Length()) << "\n" << Odd(Turns()) << "\n";
            out << Odd(Wire()) << "\n";
            out << Odd(Elevation()) << "\n" << Odd(Elevation()) << "\n";
        }
        out << "result.dat\n";
        std::string text = out.str();
        if (Chance(0.1))
            text.resize(static_cast<size_t>(Uniform(0, static_cast<int>(text.size()))));
        return text;
    }

    // A defaults file, or none.
    std::optional<std::string> Defaults() {
        if (Chance(0.3)) return std::nullopt;
        static const std::vector<std::string> steps = {"0.5", "1.0", "2.5",   "-0.5", "0",
                                                       "",    "abc", "1.5+3", "0.25"};
        static const std::vector<std::string> capacitances = {"35.0",  "70.0", "0",    "-35.0",
                                                              "-8.74", "35",   "1e38", "x"};
        static const std::vector<std::string> switches = {"0", "1", "65537", "-1", "2", "x", ""};
        std::string text = Pick(steps) + "\n" + Pick(capacitances) + "\n" + Pick(switches) + "\n" +
                           Pick(switches) + (Chance(0.8) ? "\n" : "");
        if (Chance(0.1))
            text.resize(static_cast<size_t>(Uniform(0, static_cast<int>(text.size()))));
        return text;
    }

    bool NameOnCommandLine() { return Chance(0.8); }

private:
    // 1e-45 to 1e-38, of either sign: denormal and barely normal 32-bit values.
    std::string Tiny() {
        std::ostringstream out;
        if (Chance(0.2)) out << '-';
        out << Uniform(1, 9) << '.' << Uniform(0, 99) << "e-" << Uniform(39, 45);
        return out.str();
    }

    std::string Repeated(std::string value) {
        static const std::vector<std::string> counts = {"2147483648*", "4294967297*",
                                                        "99999999999999999999*", "1*"};
        return Chance(0.05) ? Pick(counts) + value : value;
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    std::string Number(double low, double high) {
        std::ostringstream out;
        out << std::uniform_real_distribution<double>(low, high)(random_);
        return out.str();
    }
    const std::string& Pick(const std::vector<std::string>& choices) {
        return choices[static_cast<size_t>(Uniform(0, static_cast<int>(choices.size()) - 1))];
    }

    std::mt19937 random_;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A number field shows digits, a point, a minus sign or asterisks, never the
// words a general-purpose formatter uses for NaN and infinities ("nan",
// "-inf"), which in this report's texts can only stand alone.
bool ShowsNonFiniteWord(const std::string& text) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    auto letter = [&](char c) { return lower(c) >= 'a' && lower(c) <= 'z'; };
    for (size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string word;
        for (size_t k = i; k < i + 3; ++k) word.push_back(lower(text[k]));
        if (word != "nan" && word != "inf") continue;
        const bool startsWord = i == 0 || !letter(text[i - 1]);
        const bool endsWord = i + 3 == text.size() || !letter(text[i + 3]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

void ExpectCleanText(const std::string& text, const std::string& where) {
    EXPECT_FALSE(ShowsNonFiniteWord(text)) << where << ":\n" << text;
    for (char c : text) {
        const bool printable = c >= 0x20 && c < 0x7f;
        ASSERT_TRUE(printable || c == '\r' || c == '\n') << where << " holds byte " << int{c};
    }
}

// What one run leaves: its status, console and error text, and every file it
// wrote in its folder, by name.
struct Outcome {
    int status = 0;
    std::string console;
    std::string errors;
    std::vector<std::pair<std::string, std::string>> files;
};

// Every file in `dir` but the defaults file, by name.
std::vector<std::pair<std::string, std::string>> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() == "tavro.ini") continue;
        files.emplace_back(entry.path().filename().string(),
                           std::filesystem::is_regular_file(entry.path())
                               ? ReadFile(entry.path())
                               : std::string("(not a file)"));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the dialogue in `dir`, from which every earlier result is removed first.
Outcome RunIn(const std::filesystem::path& dir, const std::string& answers,
              const std::vector<std::string>& arguments, const std::string& threads) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != "tavro.ini") std::filesystem::remove_all(entry.path());
    }
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::istringstream in(answers);
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    const std::optional<std::string> resultsFile =
        arguments.empty() ? std::nullopt : std::optional(arguments.front());
    outcome.status = RunDriver(resultsFile, in, out, err, RunOptions{threads, false, {}});
    std::filesystem::current_path(home);
    outcome.console = out.str();
    outcome.errors = err.str();
    outcome.files = FilesIn(dir);
    return outcome;
}

#ifdef TAVRO_ASAN_PROGRAM
// The same dialogue through an executable, started in `dir` (holding the
// defaults file, if any) with real standard streams: answers from a file,
// output and errors to files beside `dir`.
Outcome RunProgram(const std::string& program, const std::filesystem::path& dir,
                   const std::string& answers, const std::vector<std::string>& arguments) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != "tavro.ini") std::filesystem::remove_all(entry.path());
    }
    const std::string base = dir.string();
    std::ofstream(base + ".in", std::ios::binary) << answers;
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const char* paths[] = {".in", ".out", ".err"};
        for (int fd = 0; fd <= 2; ++fd) {
            const int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
            const int opened = open((base + paths[fd]).c_str(), flags, 0666);
            if (opened < 0 || dup2(opened, fd) < 0) _exit(120);
            close(opened);
        }
        if (chdir(base.c_str()) != 0) _exit(121);
        setenv("TAVRO_THREADS", "2", 1);
        execv(argv[0], argv.data());
        _exit(122);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;  // -1: ended by a signal
    outcome.console = ReadFile(base + ".out");
    outcome.errors = ReadFile(base + ".err");
    outcome.files = FilesIn(dir);
    for (const char* end : {".in", ".out", ".err"}) std::filesystem::remove(base + end);
    return outcome;
}
#endif

// Every dialogue also runs on several threads and must write the same bytes
// as on one.
TEST(Fuzz, RandomAnswersAndDefaultsNeverCrashOrShowGarbage) {
    const char* casesSetting = std::getenv("TAVRO_FUZZ_CASES");
    const char* seedSetting = std::getenv("TAVRO_FUZZ_SEED");
    const int cases = casesSetting ? std::atoi(casesSetting) : 150;
    const uint32_t seed = seedSetting ? static_cast<uint32_t>(std::atoll(seedSetting)) : 20261223u;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tavro-fuzz-" + std::to_string(seed) + "-" + std::to_string(getpid()));
    AnswerGenerator generate(seed);
    int completed = 0;
    for (int i = 0; i < cases; ++i) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string answers = generate.Answers();
        const std::optional<std::string> defaults = generate.Defaults();
        if (defaults) std::ofstream(dir / "tavro.ini", std::ios::binary) << *defaults;
        SCOPED_TRACE("case " + std::to_string(i) + "\nanswers:\n" + answers + "\ntavro.ini:\n" +
                     defaults.value_or("(none)"));

        // Mostly named on the command line; otherwise the name is asked for and
        // is whatever line comes next.
        const std::vector<std::string> arguments = generate.NameOnCommandLine()
                                                       ? std::vector<std::string>{"result.dat"}
                                                       : std::vector<std::string>{};
        const Outcome one = RunIn(dir, answers, arguments, "1");

        ASSERT_TRUE(one.status == 0 || one.status == 1) << "status " << one.status;
        ExpectCleanText(one.console, "console");
        if (one.status == 1) {
            EXPECT_EQ(one.errors.rfind("\nrun-time error ", 0), 0u) << one.errors;
        }
        ASSERT_LE(one.files.size(), 1u);
        if (one.status == 0) {
            ++completed;
            // A completed run says nothing on standard error but the notes of
            // windings whose turns do not fit.
            std::istringstream lines(one.errors);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_EQ(line.rfind("tavro: warning: the ", 0), 0u) << one.errors;
                EXPECT_NE(line.find(" does not fit: "), std::string::npos) << one.errors;
            }
            ExpectCleanText(one.errors, "warnings");
            ASSERT_EQ(one.files.size(), 1u);
            ExpectCleanText(one.files.front().second, "results file");
        }

        const Outcome several = RunIn(dir, answers, arguments, "3");
        EXPECT_EQ(several.status, one.status);
        EXPECT_EQ(several.console, one.console);
        EXPECT_EQ(several.errors, one.errors);
        EXPECT_EQ(several.files, one.files);
#ifdef TAVRO_ASAN_PROGRAM
        // And through the sanitized executable: any undefined behaviour or
        // memory fault ends it with a report and another status; otherwise it
        // writes exactly what the runs above wrote.
        const Outcome program = RunProgram(TAVRO_ASAN_PROGRAM, dir, answers, arguments);
        EXPECT_EQ(program.status, one.status) << program.errors;
        EXPECT_EQ(program.console, one.console);
        EXPECT_EQ(program.errors, one.errors);
        EXPECT_EQ(program.files, one.files);
#endif
    }
    std::filesystem::remove_all(dir);
    std::cout << cases << " runs, " << completed << " complete, " << cases - completed
              << " ended by a run-time error\n";
    // Both outcomes must be well represented: a generator that lets hardly
    // any dialogue reach the end of a run, or hardly any end in an error,
    // searches only half the program. About half of them complete; a quarter
    // lies some four standard deviations below that for 100 dialogues or
    // more, and for fewer a share says little.
    if (cases >= 100) {
        EXPECT_GE(completed * 4, cases) << "too few dialogues reached the end of a run";
        EXPECT_GE((cases - completed) * 4, cases) << "too few dialogues ended by a run-time error";
    }
}

}  // namespace
}  // namespace tavro::driver
