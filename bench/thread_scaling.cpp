// Whole runs of the real program on 1, 2 and 4 cores, as a user gets them.
//
//   tavro_thread_scaling [--program=PATH] [--cores=LIST] [--runs=N]
//                        [--results=PATH] [--case=NAME]
//
// Each run starts the program with its standard input from an answers file,
// its standard output thrown away and its affinity mask set to the first 1,
// 2 or 4 processors of LIST (as `taskset -c` sets it; LIST defaults to the
// processors this benchmark may use, e.g. --cores=8,9,10,11), in a scratch
// folder. On each core count it times the run with TAVRO_THREADS=1, with the
// thread count left to its default, and with the default count but
// TAVRO_BIND=0, taking turns so that a change in the machine's load falls on
// all three alike, and reports the median of N runs (default 5) of each
// (20 N for the tiny run, which takes a few milliseconds). The results go to
// a file in the scratch folder, made anew by each run and flushed to disk as
// the program does; --results=/dev/null leaves the disk out of the times.
// --case=typical (large, tiny) times that run alone.
//
// scaling = one-thread time / (cores x default time): 100 % is linear.
// "vs one" = default time / one-thread time: on one core, and for the tiny
// run (also timed on every core of LIST), what the default costs where there
// is nothing to gain; 1.00 or below is no slower.
//
// The busy-core row (typical run, LIST of 4 or more processors): the machine
// shared with other heavy work, as it often is. Four busy loops are started
// on each of the last two processors of LIST, then the typical run is timed
// on all of LIST, with the default and with TAVRO_BIND=0, and with the
// default on the other processors alone; "vs unbound" = default / unbound
// time, 1.00 or below being no slower than leaving the threads free.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filament/thread_count.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RunCase {
    const char* name;
    const char* answers;  // one answer per line
    int runsFactor;       // times as many runs, for runs short enough to be noisy
};

constexpr RunCase kCases[] = {
    // 10-turn flat spiral (500 pieces), 1,000-turn secondary (44,000), 21 elevations.
    {"typical", "3\n6\n20\n10\n0.25\n4.5\n20\n1000\n0.0179\n0\n10\n", 1},
    // 30-turn solenoid (1,500 pieces), 3,000-turn secondary (132,000), 41 elevations.
    {"large", "1\n12\n10\n30\n0.25\n4.5\n20\n3000\n0.0179\n0\n20\n", 1},
    // 2-turn spiral (100 pieces), 10-turn secondary (440), one elevation.
    {"tiny", "3\n6\n20\n2\n0.25\n4.5\n20\n10\n0.0179\n0\n0\n", 20},
};

struct Variant {
    const char* name;
    const char* threads;  // TAVRO_THREADS, or null for unset
    const char* bind;     // TAVRO_BIND, or null for unset
};

constexpr Variant kVariants[] = {
    {"one thread", "1", nullptr},
    {"default", nullptr, nullptr},
    {"default, unbound", nullptr, "0"},
};

std::optional<std::string_view> Option(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
            return arg.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

std::vector<int> ParseCores(std::string_view list) {
    std::vector<int> cores;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        cores.push_back(std::atoi(std::string(list.substr(0, comma)).c_str()));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return cores;
}

// Seconds for one run, or a negative value when the run failed.
double TimeRun(const std::string& program, const std::string& results,
               const std::filesystem::path& folder, const std::filesystem::path& answers,
               const std::vector<int>& cores, const Variant& variant) {
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (const int cpu : cores) {
            CPU_SET(static_cast<size_t>(cpu), &mask);
        }
        const int in = open(answers.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (sched_setaffinity(0, sizeof mask, &mask) != 0 || in < 0 || out < 0 || dup2(in, 0) < 0 ||
            dup2(out, 1) < 0 || chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        variant.threads ? setenv("TAVRO_THREADS", variant.threads, 1) : unsetenv("TAVRO_THREADS");
        variant.bind ? setenv("TAVRO_BIND", variant.bind, 1) : unsetenv("TAVRO_BIND");
        execl(program.c_str(), program.c_str(), results.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Busy loops, `perProcessor` on each processor given, until Stop.
class BusyLoops {
public:
    BusyLoops(const std::vector<int>& processors, int perProcessor) {
        for (const int cpu : processors) {
            for (int k = 0; k < perProcessor; ++k) {
                const pid_t child = fork();
                if (child == 0) {
                    cpu_set_t mask;
                    CPU_ZERO(&mask);
                    CPU_SET(static_cast<size_t>(cpu), &mask);
                    sched_setaffinity(0, sizeof mask, &mask);
                    volatile unsigned long spin = 0;
                    for (;;) spin = spin + 1;
                }
                if (child > 0) children_.push_back(child);
            }
        }
    }
    ~BusyLoops() {
        for (const pid_t child : children_) kill(child, SIGKILL);
        for (const pid_t child : children_) waitpid(child, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> children_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program(Option(argc, argv, "--program").value_or(TAVRO_PROGRAM));
    const std::vector<int> allowed = tavro::filament::AllowedProcessors();
    const std::vector<int> cores =
        Option(argc, argv, "--cores") ? ParseCores(*Option(argc, argv, "--cores")) : allowed;
    const std::string results(Option(argc, argv, "--results").value_or("bench.dat"));
    const int runs =
        std::max(1, std::atoi(std::string(Option(argc, argv, "--runs").value_or("5")).c_str()));
    const std::optional<std::string_view> only = Option(argc, argv, "--case");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavro-scaling-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    std::printf("%s, results to %s, %d runs each, cores from", program.c_str(), results.c_str(),
                runs);
    for (const int cpu : cores) {
        std::printf(" %d", cpu);
    }
    std::fflush(stdout);
    std::printf("\n\n%-8s %5s %12s %12s %9s %7s %12s %9s\n", "run", "cores", "one thread",
                "default", "scaling", "vs one", "unbound", "scaling");
    int failures = 0;
    for (const RunCase& run : kCases) {
        if (only && *only != run.name) {
            continue;
        }
        const std::filesystem::path answers = folder / (std::string(run.name) + ".answers");
        std::ofstream(answers) << run.answers;
        std::vector<size_t> counts{1, 2, 4};
        if (std::string_view(run.name) == "tiny" && cores.size() > 4) {
            counts.push_back(cores.size());
        }
        for (const size_t count : counts) {
            if (count > cores.size()) {
                continue;
            }
            const std::vector<int> use(cores.begin(), cores.begin() + static_cast<long>(count));
            std::vector<std::vector<double>> times(std::size(kVariants));
            for (int r = 0; r < runs * run.runsFactor; ++r) {
                for (size_t v = 0; v < std::size(kVariants); ++v) {
                    const double t = TimeRun(program, results, folder, answers, use, kVariants[v]);
                    failures += t < 0 ? 1 : 0;
                    times[v].push_back(t);
                }
            }
            const double one = Median(times[0]);
            const double bound = Median(times[1]);
            const double unbound = Median(times[2]);
            const double n = static_cast<double>(count);
            std::printf("%-8s %5zu %10.1fms %10.1fms %8.1f%% %7.2f %10.1fms %8.1f%%\n", run.name,
                        count, one * 1e3, bound * 1e3, 100 * one / (n * bound), bound / one,
                        unbound * 1e3, 100 * one / (n * unbound));
            std::fflush(stdout);
        }
        if (std::string_view(run.name) == "typical" && cores.size() >= 4) {
            const std::vector<int> busy(cores.end() - 2, cores.end());
            const std::vector<int> idle(cores.begin(), cores.end() - 2);
            constexpr int kLoopsPerBusyCore = 4;
            const Variant alone{"default, idle cores alone", nullptr, nullptr};
            std::vector<double> times[3];
            {
                const BusyLoops loops(busy, kLoopsPerBusyCore);
                for (int r = 0; r < runs; ++r) {
                    for (int v = 0; v < 3; ++v) {
                        const double t =
                            v < 2 ? TimeRun(program, results, folder, answers, cores,
                                            kVariants[v + 1])
                                  : TimeRun(program, results, folder, answers, idle, alone);
                        failures += t < 0 ? 1 : 0;
                        times[v].push_back(t);
                    }
                }
            }
            const double bound = Median(times[0]);
            const double unbound = Median(times[1]);
            std::printf("\nbusy: %zu cores, %d busy loops on each of %d and %d\n", cores.size(),
                        kLoopsPerBusyCore, busy[0], busy[1]);
            std::printf(
                "%-8s %5zu %12s %10.1fms %8s %7s %10.1fms %9s  vs unbound %.2f, "
                "%zu idle cores alone %.1fms\n",
                run.name, cores.size(), "", bound * 1e3, "", "", unbound * 1e3, "", bound / unbound,
                idle.size(), Median(times[2]) * 1e3);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    if (failures > 0) {
        std::fprintf(stderr, "%d runs failed\n", failures);
        return 1;
    }
    return 0;
}
