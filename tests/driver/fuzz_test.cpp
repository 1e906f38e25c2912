// Random and malformed answer streams and defaults files, fed to the real
// dialogue, sweep and report with small coils. Whatever the input, a run
// ends with status 0 or 1, never shows NaN or an infinity as a number, and
// writes nothing but printable text and line ends; on several threads it
// writes the same bytes as on one. Run under the sanitized build, it also
// finds any undefined behaviour on these paths.
//
// The case count is bounded so the suite stays fast; TAVRO_FUZZ_CASES and
// TAVRO_FUZZ_SEED widen or move the search.

#include <gtest/gtest.h>
#include <unistd.h>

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
        static const std::vector<std::string> odd = {"0", "4", "-1",     "2.0", "x",          "",
                                                     ",", "/", "2 junk", "+3",  "99999999999"};
        if (Chance(0.15)) return Pick(odd);
        return std::to_string(Uniform(1, 3));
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
    // all values the checks must refuse or that leave a chain empty.
    std::string Turns() {
        static const std::vector<std::string> edges = {
            "0", "-3", "0.01", "0.03", "8191", "1e12", "-1e12", "1e38", "x", "", ",", "0.5"};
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
            for (int i = 0; i < 4; ++i) out << Length() << "\n";
            out << Turns() << "\n" << Length() << "\n" << Wire() << "\n";
            out << Length() << "\n" << Length() << "\n" << Turns() << "\n" << Wire() << "\n";
            out << Elevation() << "\n" << Elevation() << "\n";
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
    outcome.status = RunDriver(arguments, in, out, err, RunEnvironment{threads, false, {}});
    std::filesystem::current_path(home);
    outcome.console = out.str();
    outcome.errors = err.str();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() == "tavro.ini") continue;
        outcome.files.emplace_back(entry.path().filename().string(),
                                   std::filesystem::is_regular_file(entry.path())
                                       ? ReadFile(entry.path())
                                       : std::string("(not a file)"));
    }
    return outcome;
}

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
            EXPECT_TRUE(one.errors.empty()) << one.errors;
            ASSERT_EQ(one.files.size(), 1u);
            ExpectCleanText(one.files.front().second, "results file");
        }

        const Outcome several = RunIn(dir, answers, arguments, "3");
        EXPECT_EQ(several.status, one.status);
        EXPECT_EQ(several.console, one.console);
        EXPECT_EQ(several.errors, one.errors);
        EXPECT_EQ(several.files, one.files);
    }
    std::filesystem::remove_all(dir);
    std::cout << cases << " runs, " << completed << " complete, " << cases - completed
              << " ended by a run-time error\n";
}

}  // namespace
}  // namespace tavro::driver
