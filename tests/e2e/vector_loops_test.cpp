// Random working designs through the real program, the sum forced onto each
// vector loop in turn (TAVRO_SIMD): the console, the results file and the
// JSON of every design must be byte for byte those of the portable loop. A
// loop this processor lacks skips its tests. The designs are small, of every
// primary shape, with secondaries that fill lane blocks to every remainder;
// some also search a target K (extra passes outside the sweep) or tune a tap
// (a sweep of the tapped primary).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDesigns = 200;
constexpr int kShards = 4;  // the designs shared out over tests that run side by side

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Design {
    std::string answers;
    std::vector<std::string> arguments;
};

// A coil the dialogue takes as it stands: wires thinner than the pitch they
// are wound at, elevations in increasing or decreasing order.
class DesignGenerator {
public:
    explicit DesignGenerator(uint32_t seed) : random_(seed) {}

    Design Next() {
        std::ostringstream out;
        const int shape = Uniform(1, 3);
        const double turns = Real(1.0, 12.0);
        const double wire = Real(0.05, 0.3);
        out << shape << "\n";
        if (shape == 1) {  // solenoid: diameter, height
            out << Real(4.0, 30.0) << "\n" << turns * wire * Real(1.3, 3.0) << "\n";
        } else {  // cone and spiral: inner and outer diameter
            const double inner = Real(4.0, 12.0);
            out << inner << "\n" << inner + 2.0 * turns * wire * Real(1.3, 3.0) << "\n";
        }
        if (shape == 2) {  // the cone's outer turn height comes after the turns
            out << turns << "\n" << Real(1.0, 10.0) << "\n";
        } else {
            out << turns << "\n";
        }
        out << wire << "\n";
        const double height = Real(4.0, 30.0);
        const double secondaryWire = Real(0.01, 0.04);
        const double secondaryTurns = Real(0.05, std::min(300.0, 0.9 * height / secondaryWire));
        out << Real(2.0, 8.0) << "\n" << height << "\n" << secondaryTurns << "\n";
        out << secondaryWire << "\n";
        const double first = Real(-6.0, 6.0);
        out << first << "\n" << first + Real(-4.0, 4.0) << "\n";
        Design design{out.str(), {"--json=result.json", "result.dat"}};
        const double extra = Real(0.0, 1.0);
        if (extra < 0.25) {
            design.arguments.insert(design.arguments.begin(),
                                    "--target-k=" + Text(Real(0.01, 0.3)));
        } else if (extra < 0.4) {
            design.arguments.insert(design.arguments.begin(),
                                    {"--top-capacitance=" + Text(Real(5.0, 40.0)),
                                     "--tank-capacitance=" + Text(Real(1.0, 40.0))});
        }
        return design;
    }

private:
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    static std::string Text(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::mt19937 random_;
};

// What one run leaves.
struct Outcome {
    int status = -1;
    std::string console, errors, results, json;
};

// The program on `design` in a fresh `dir`, with TAVRO_SIMD=loop.
Outcome RunDesign(const Design& design, const fs::path& dir, const std::string& loop) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << design.answers;
    std::vector<std::string> words = {TAVRO_PROGRAM};
    words.insert(words.end(), design.arguments.begin(), design.arguments.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const char* names[] = {"in", "out", "err"};
        for (int fd = 0; fd <= 2; ++fd) {
            const int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
            const int opened = open((dir / names[fd]).c_str(), flags, 0666);
            if (opened < 0 || dup2(opened, fd) < 0) _exit(120);
            close(opened);
        }
        if (chdir(dir.c_str()) != 0) _exit(121);
        setenv("TAVRO_THREADS", "2", 1);
        setenv("TAVRO_SIMD", loop.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(122);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.console = ReadFile(dir / "out");
    outcome.errors = ReadFile(dir / "err");
    outcome.results = ReadFile(dir / "result.dat");
    outcome.json = ReadFile(dir / "result.json");
    return outcome;
}

// Whether this processor runs the loop: a forced loop it lacks stops the
// program with that said.
bool Runs(const std::string& loop, const fs::path& dir) {
    const Outcome probe = RunDesign(Design{"", {"result.dat"}}, dir, loop);
    return probe.errors.find("this processor cannot run it") == std::string::npos;
}

struct Shard {
    const char* loop;
    int index;
};

void PrintTo(const Shard& shard, std::ostream* out) {
    *out << shard.loop << ", designs " << shard.index << " mod " << kShards;
}

class VectorLoops : public testing::TestWithParam<Shard> {};

TEST_P(VectorLoops, RandomDesignsWriteThePortableLoopsBytes) {
    const Shard shard = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("tavro-loops-" + std::string(shard.loop) + "-" +
                                     std::to_string(shard.index) + "-" + std::to_string(getpid()));
    if (!Runs(shard.loop, dir)) {
        fs::remove_all(dir);
        GTEST_SKIP() << "this processor cannot run the " << shard.loop << " loop";
    }
    DesignGenerator generate(20270104u);
    int completed = 0;
    for (int i = 0; i < kDesigns; ++i) {
        const Design design = generate.Next();
        if (i % kShards != shard.index) continue;
        std::string command;
        for (const std::string& word : design.arguments) command += word + " ";
        SCOPED_TRACE("design " + std::to_string(i) + ": " + command + "\n" + design.answers);
        const Outcome portable = RunDesign(design, dir, "portable");
        const Outcome forced = RunDesign(design, dir, shard.loop);
        EXPECT_EQ(forced.status, portable.status);
        EXPECT_EQ(forced.console, portable.console);
        EXPECT_EQ(forced.errors, portable.errors);
        EXPECT_EQ(forced.results, portable.results);
        EXPECT_EQ(forced.json, portable.json);
        if (portable.status == 0 && !portable.json.empty()) ++completed;
    }
    fs::remove_all(dir);
    // The designs are made to be taken: nearly all must run to the end, or
    // the comparison says little.
    EXPECT_GE(completed, kDesigns / kShards * 9 / 10);
}

std::vector<Shard> Shards() {
    std::vector<Shard> shards;
    for (const char* loop : {"avx512", "avx2"}) {
        for (int index = 0; index < kShards; ++index) shards.push_back({loop, index});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(Designs, VectorLoops, testing::ValuesIn(Shards()),
                         [](const testing::TestParamInfo<Shard>& shard) {
                             return std::string(shard.param.loop) + "_" +
                                    std::to_string(shard.param.index + 1) + "_of_" +
                                    std::to_string(kShards);
                         });

}  // namespace
