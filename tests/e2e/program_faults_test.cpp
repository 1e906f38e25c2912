// The real program under a failing machine and a hostile user: a full disk,
// a file-size limit, closed standard descriptors, signals, two runs at once,
// odd results-file names. Each test starts the executable in a fresh
// directory with real descriptors and checks its status, what it reported and
// what it left on disk. Every test runs against the plain and the sanitized
// executable.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The worked spiral example and the results file it must write.
const fs::path kCase = fs::path(TAVRO_E2E_DIR) / "spiral-worked-example";
const std::string kEarlier = "an earlier run's results\r\n";

// Where a standard descriptor of the program goes.
struct Stream {
    enum Kind { kFile, kClosed } kind = kFile;
    std::string path;  // kFile: a path, /dev/full or /dev/null
};
Stream File(std::string path) { return {Stream::kFile, std::move(path)}; }
Stream Closed() { return {Stream::kClosed, {}}; }

// How the program is started: by default the worked example's answers and
// argument, with its output and errors kept beside the working directory.
struct Launch {
    std::string program;  // empty: the executable under test
    std::vector<std::string> arguments = {"result.dat"};
    Stream in, out, err;
    std::optional<rlim_t> fileSizeLimit;  // bytes; SIGXFSZ is then ignored
    bool unprivileged = false;            // as root, run as nobody

    Launch& Arguments(std::vector<std::string> words) {
        return arguments = std::move(words), *this;
    }
    Launch& In(Stream s) { return in = std::move(s), *this; }
    Launch& Out(Stream s) { return out = std::move(s), *this; }
    Launch& Err(Stream s) { return err = std::move(s), *this; }
    Launch& FileSizeLimit(rlim_t bytes) { return fileSizeLimit = bytes, *this; }
    Launch& Unprivileged() { return unprivileged = true, *this; }
    Launch& Program(std::string path) { return program = std::move(path), *this; }
};

struct Finished {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
};

class ProgramFaults : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ =
            fs::temp_directory_path() / ("tavro-faults-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        dir_ = root_ / "run";
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    // Starts the program in dir_; the caller waits for it.
    pid_t Start(Launch launch) {
        if (launch.in.path.empty() && launch.in.kind == Stream::kFile)
            launch.in.path = (kCase / "stdin").string();
        if (launch.out.path.empty() && launch.out.kind == Stream::kFile)
            launch.out.path = (root_ / "out.txt").string();
        if (launch.err.path.empty() && launch.err.kind == Stream::kFile)
            launch.err.path = (root_ / "err.txt").string();
        std::vector<std::string> words = {launch.program.empty() ? GetParam() : launch.program};
        words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
        const pid_t pid = fork();
        if (pid != 0) return pid;
        // The child: nothing here may return.
        const Stream* streams[] = {&launch.in, &launch.out, &launch.err};
        for (int fd = 0; fd <= 2; ++fd) {
            if (streams[fd]->kind != Stream::kFile) continue;
            const int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
            const int opened = open(streams[fd]->path.c_str(), flags, 0666);
            if (opened < 0) _exit(120);
            if (opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
        for (int fd = 0; fd <= 2; ++fd) {
            if (streams[fd]->kind == Stream::kClosed) close(fd);
        }
        if (launch.fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (launch.unprivileged && geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(121);
        }
        if (chdir(dir_.c_str()) != 0) _exit(122);
        setenv("TAVRO_THREADS", "2", 1);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(123);
    }

    static Finished Wait(pid_t pid) {
        int raw = 0;
        waitpid(pid, &raw, 0);
        Finished finished;
        if (WIFEXITED(raw)) finished.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) finished.signal = WTERMSIG(raw);
        return finished;
    }

    Finished Run(Launch launch) { return Wait(Start(std::move(launch))); }

    // As root, an unprivileged run is nobody's, who may not be able to enter
    // the build tree (a clone in root's home or under `mktemp -d`): the
    // program then runs from a copy in this test's own directory. Returns why
    // no unprivileged run can be made, when nobody cannot reach even that.
    std::optional<std::string> PrepareUnprivileged(Launch& launch) {
        if (geteuid() != 0) return std::nullopt;  // the run is this user's own
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) return "the system has no user nobody";
        const fs::path copy = root_ / "bin" / fs::path(GetParam()).filename();
        fs::create_directories(copy.parent_path());
        fs::copy_file(GetParam(), copy);
        for (const fs::path& dir : {root_, copy.parent_path()}) {
            fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            const bool reached = setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0 &&
                                 access(copy.c_str(), X_OK) == 0 && chdir(dir_.c_str()) == 0;
            _exit(reached ? 0 : 1);
        }
        if (Wait(pid).status != 0)
            return "nobody cannot reach " + root_.string() +
                   " (set TMPDIR to a directory that every user may enter)";
        launch.Program(copy.string());
        return std::nullopt;
    }

    // The names the run left in its directory.
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Out() const { return ReadFile(root_ / "out.txt"); }
    std::string Err() const { return ReadFile(root_ / "err.txt"); }

    fs::path root_;
    fs::path dir_;
};

std::string Expected() { return ReadFile(kCase / "expected.result.dat"); }

// The worked example, but with many elevations: the sweep runs for minutes.
std::string LongSweepAnswers() { return "3\n6\n20\n8\n0.25\n4.5\n20\n200\n0.0179\n0\n100000\n"; }

// A sweep of more than 100,000 passes is announced on standard error once its
// first pass is timed, terminal or not; one of 100,000 is not. One-turn coils
// make each pass short.
TEST_P(ProgramFaults, AHugeSweepIsAnnouncedOnStandardError) {
    const auto run = [&](const char* lastElevation) {
        WriteFile(root_ / "huge.txt",
                  std::string("3\n6\n20\n1\n0.25\n4.5\n20\n1\n0.0179\n0\n") + lastElevation + "\n");
        return Run(Launch().In(File((root_ / "huge.txt").string())).Out(File("/dev/null")));
    };
    ASSERT_EQ(run("49999.5").status, 0);  // 100,000 elevations at the built-in 0.5 in
    EXPECT_EQ(Err(), "");
    ASSERT_EQ(run("50000").status, 0);
    // The times vary from machine to machine; the words around them do not.
    const std::string note = Err();
    const std::string head = "tavro: this sweep makes 100,001 passes; at the first pass's ";
    EXPECT_EQ(note.rfind(head, 0), 0u) << note;
    EXPECT_NE(note.find(" each, it will take about ", head.size()), std::string::npos) << note;
    EXPECT_TRUE(note.size() > head.size() && note.ends_with(".\n")) << note;
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << note;
}

TEST_P(ProgramFaults, AResultsFileOnAFullDiskIsAReportedFailure) {
    const Finished finished = Run(Launch().Arguments({"/dev/full"}));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error writing the results file \"/dev/full\"\n"
              "- No space left on device\n");
    EXPECT_EQ(Out().find("Calculations completed"), std::string::npos);
}

TEST_P(ProgramFaults, AFileCutByASizeLimitLeavesTheEarlierFile) {
    WriteFile(dir_ / "result.dat", kEarlier);
    const Finished finished = Run(Launch().Out(File("/dev/null")).FileSizeLimit(1000));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error writing the results file \"result.dat\"\n"
              "- File too large\n");
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
}

TEST_P(ProgramFaults, ACompleteRunReplacesTheEarlierFileWhole) {
    WriteFile(dir_ / "result.dat", kEarlier);
    ASSERT_EQ(chmod((dir_ / "result.dat").c_str(), 0640), 0);
    const Finished finished = Run(Launch());
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(Out(), ReadFile(kCase / "expected.console"));
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), Expected());
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
    struct stat info = {};
    ASSERT_EQ(stat((dir_ / "result.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_P(ProgramFaults, StandardOutputOnAFullDiskIsAReportedFailure) {
    WriteFile(dir_ / "result.dat", kEarlier);
    const Finished finished = Run(Launch().Out(File("/dev/full")));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error writing to the console (standard output)\n"
              "- No space left on device\n");
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
}

// A closed standard output must not become the results file's descriptor,
// which would take the console text; every console write fails instead.
TEST_P(ProgramFaults, AClosedStandardOutputIsAReportedFailure) {
    const Finished finished = Run(Launch().Out(Closed()));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error writing to the console (standard output)\n"
              "- Bad file descriptor\n");
    EXPECT_TRUE(Left().empty());
}

// With standard error closed and a failure after the results file was
// opened, the error report goes nowhere, and certainly not into a file.
TEST_P(ProgramFaults, AClosedStandardErrorTakesNoFile) {
    WriteFile(dir_ / "result.dat", kEarlier);
    const Finished finished = Run(Launch().Out(File("/dev/full")).Err(Closed()));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
}

TEST_P(ProgramFaults, AClosedStandardInputEndsTheRunAtTheFirstAnswer) {
    const Finished finished = Run(Launch().In(Closed()));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error reading from the console (standard input)\n"
              "- the input ended while an answer was awaited\n");
    EXPECT_TRUE(Left().empty());
}

TEST_P(ProgramFaults, AnInterruptedRunLeavesTheEarlierFileAndNoTemporary) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signalNumber));
        WriteFile(dir_ / "result.dat", kEarlier);
        WriteFile(root_ / "long.txt", LongSweepAnswers());
        const pid_t pid = Start(Launch().In(File((root_ / "long.txt").string())));
        // Wait until the sweep is under way with its temporary file open.
        bool started = false;
        for (int i = 0; i < 600 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            started = Left().size() == 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signalNumber);
        const Finished finished = Wait(pid);
        EXPECT_TRUE(started);
        // A shell shows these as statuses 130 and 143.
        EXPECT_EQ(finished.signal, signalNumber);
        EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
        EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
    }
}

// Two runs on one name at once: the name ends up holding one whole run.
TEST_P(ProgramFaults, TwoRunsAtOnceLeaveOneWholeFile) {
    const Launch cone =
        Launch()
            .In(File((fs::path(TAVRO_E2E_DIR) / "cone-table-and-lambda" / "stdin").string()))
            .Out(File("/dev/null"))
            .Err(File("/dev/null"));
    ASSERT_EQ(Run(cone).status, 0);
    const std::string coneAlone = ReadFile(dir_ / "result.dat");
    fs::remove(dir_ / "result.dat");

    const pid_t first = Start(Launch().Out(File("/dev/null")));
    const pid_t second = Start(cone);
    EXPECT_EQ(Wait(first).status, 0);
    EXPECT_EQ(Wait(second).status, 0);
    const std::string left = ReadFile(dir_ / "result.dat");
    EXPECT_TRUE(left == Expected() || left == coneAlone);
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
}

TEST_P(ProgramFaults, AFifoIsWrittenDirectly) {
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(dir_ / "pipe"); });
    const Finished finished = Run(Launch().Arguments({"pipe"}));
    reader.join();
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(received, Expected());
    EXPECT_EQ(Left(), std::vector<std::string>{"pipe"});
}

// A FIFO that no process reads would hold the open for ever: after a second
// without a reader the results file or a view is refused, and nothing is
// left but the FIFO.
TEST_P(ProgramFaults, AFifoThatNoProcessReadsIsRefused) {
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    const Finished results = Run(Launch().Arguments({"pipe"}));
    EXPECT_EQ(results.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the results file \"pipe\"\n"
              "- no process reads this FIFO, so the run would wait for ever\n");
    const Finished view = Run(Launch().Arguments({"--csv=pipe", "result.dat"}));
    EXPECT_EQ(view.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the CSV table \"pipe\"\n"
              "- no process reads this FIFO, so the run would wait for ever\n");
    EXPECT_EQ(Left(), std::vector<std::string>{"pipe"});
}

// In a sticky folder anyone may write, a symbolic link is followed only when
// its owner is the folder's or the caller's (the kernel's own rule): another
// user's (65534, nobody) link to root's private file is refused, naming the
// link, and the file stays; the caller's own link is followed. As root only,
// who can give a link another owner.
TEST_P(ProgramFaults, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a link to user 65534";
    const fs::path secret = root_ / "secret.json";
    WriteFile(secret, kEarlier);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
    ASSERT_EQ(symlink(secret.c_str(), (dir_ / "out.json").c_str()), 0);
    ASSERT_EQ(lchown((dir_ / "out.json").c_str(), 65534, 65534), 0);
    const Finished refused = Run(Launch().Arguments({"--json", "out.json", "result.dat"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the JSON results \"out.json\"\n"
              "- a symbolic link of another user in a shared sticky folder is not followed\n");
    EXPECT_EQ(ReadFile(secret), kEarlier);
    EXPECT_EQ(Left(), std::vector<std::string>{"out.json"});

    ASSERT_EQ(lchown((dir_ / "out.json").c_str(), 0, 0), 0);
    EXPECT_EQ(Run(Launch().Arguments({"--json", "out.json", "result.dat"})).status, 0);
    EXPECT_NE(ReadFile(secret), kEarlier);
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.json"));
}

// An existing file that may not be written fails where the file is opened,
// after the file-name advice, as a plain write would.
TEST_P(ProgramFaults, AnUnwritableFileFailsWhereItIsOpened) {
    WriteFile(dir_ / "result.dat", kEarlier);
    ASSERT_EQ(chmod((dir_ / "result.dat").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    Launch launch = Launch().Unprivileged();
    if (const std::optional<std::string> reason = PrepareUnprivileged(launch))
        GTEST_SKIP() << *reason;
    const Finished finished = Run(launch);
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the results file \"result.dat\"\n"
              "- Permission denied\n");
    const std::string out = Out();
    const std::string advice = "Recommended naming convention:  result.dat   ";
    ASSERT_GE(out.size(), advice.size());
    EXPECT_EQ(out.substr(out.size() - advice.size()), advice);
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
    EXPECT_EQ(Left(), std::vector<std::string>{"result.dat"});
}

TEST_P(ProgramFaults, ANameWithANulByteCannotBeUsed) {
    std::string answers = ReadFile(kCase / "stdin");
    answers += std::string("res\0ult.dat\n", 12);
    WriteFile(root_ / "answers.txt", answers);
    const Finished finished =
        Run(Launch().Arguments({}).In(File((root_ / "answers.txt").string())));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the results file \"res\\x00ult.dat\"\n"
              "- a file name cannot hold a NUL byte\n");
    EXPECT_TRUE(Left().empty());
}

// 79 ASCII characters and a two-byte character: the 80-character cut would
// fall inside it, so the name keeps the 79.
TEST_P(ProgramFaults, ALongNameIsCutOnACharacterBoundary) {
    const std::string kept(79, 'r');
    const Finished finished = Run(Launch().Arguments({kept + "\xc3\xa9" + ".dat"}));
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(Left(), std::vector<std::string>{kept});
    EXPECT_EQ(ReadFile(dir_ / kept), Expected());
}

TEST_P(ProgramFaults, AnEndlessAnswerLineIsRefusedWithinBoundedMemory) {
    const pid_t pid = Start(Launch().In(File("/dev/zero")));
    // An unbounded read would run until the memory is gone: give it a while.
    Finished finished;
    for (int i = 0; i < 400; ++i) {
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (finished.status == -1) {
        kill(pid, SIGKILL);
        Wait(pid);
    }
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error reading from the console (standard input)\n"
              "- a line of the input is longer than 65536 characters\n");
}

// TAVRO_FAULTS_PROGRAM, when set, names the one executable to run instead.
std::vector<std::string> Programs() {
    if (const char* program = std::getenv("TAVRO_FAULTS_PROGRAM")) return {program};
    std::vector<std::string> programs = {TAVRO_PROGRAM};
#ifdef TAVRO_ASAN_PROGRAM
    programs.push_back(TAVRO_ASAN_PROGRAM);
#endif
    return programs;
}

INSTANTIATE_TEST_SUITE_P(Executables, ProgramFaults, testing::ValuesIn(Programs()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.index == 0 ? std::string("plain")
                                                     : std::string("sanitized");
                         });

}  // namespace

namespace {

// Names that open one file, however they are written, are refused: on the
// command line as a usage error before anything is asked, a name typed at the
// prompt when the results file is opened. The earlier file stays.
TEST_P(ProgramFaults, NamesThatOpenOneFileAreRefused) {
    WriteFile(dir_ / "r.dat", kEarlier);
    ASSERT_EQ(symlink("r.dat", (dir_ / "link.dat").c_str()), 0);
    const std::string absolute = (dir_ / "r.dat").string();
    const std::string cut(80, 'r');
    const struct {
        std::vector<std::string> arguments;
        std::string typed;  // the results file's name at the prompt, when not given
        int status;
        std::string err;
    } kCases[] = {
        {{"--json", "./r.dat", "r.dat"}, "", 2, "'./r.dat'"},
        {{"--csv", absolute, "r.dat"}, "", 2, "'" + absolute + "'"},
        {{"--plot", "link.dat", "r.dat"}, "", 2, "'link.dat'"},
        {{"--json", "r.dat", " r.dat\t"}, "", 2, "'r.dat'"},
        {{"--json", cut, cut + "xyz"}, "", 2, "'" + cut + "'"},
        {{"--json", "r.json", "--plot", "./r.json", "r.dat"}, "", 2, "'./r.json'"},
        {{"--json", "./r.dat"},
         "r.dat",
         1,
         "\nrun-time error opening the results file \"r.dat\"\n"
         "- the same file is named twice: \"./r.dat\"\n"},
    };
    for (const auto& [arguments, typed, status, err] : kCases) {
        SCOPED_TRACE(arguments.front() + " " + arguments[1]);
        WriteFile(root_ / "answers.txt", ReadFile(kCase / "stdin") + typed + "\n");
        const Finished finished =
            Run(Launch().Arguments(arguments).In(File((root_ / "answers.txt").string())));
        EXPECT_EQ(finished.status, status);
        EXPECT_EQ(Err(), status == 2 ? "tavro: the same file is named twice: " + err +
                                           "\nTry 'tavro --help'.\n"
                                     : err);
        EXPECT_EQ(ReadFile(dir_ / "r.dat"), kEarlier);
        EXPECT_EQ(Left(), (std::vector<std::string>{"link.dat", "r.dat"}));
    }
}

// Every signal whose default action ends the process removes every temporary
// file of the run, the results file's and the views', and ends it by the same
// signal.
TEST_P(ProgramFaults, EverySignalThatEndsTheRunRemovesEveryTemporary) {
    // No core file of SIGQUIT or SIGXCPU in the run's directory.
    rlimit core = {};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    const rlimit noCore = {0, core.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    WriteFile(root_ / "long.txt", LongSweepAnswers());
    for (const int signalNumber :
         {SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGHUP, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signalNumber));
        WriteFile(dir_ / "result.dat", kEarlier);
        WriteFile(dir_ / "r.json", kEarlier);
        const pid_t pid = Start(Launch()
                                    .Arguments({"--json", "r.json", "result.dat"})
                                    .In(File((root_ / "long.txt").string())));
        // Both temporary files are there before the sweep.
        bool started = false;
        for (int i = 0; i < 600 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            started = Left().size() == 4;
        }
        kill(pid, signalNumber);
        const Finished finished = Wait(pid);
        EXPECT_TRUE(started);
        EXPECT_EQ(finished.signal, signalNumber);
        EXPECT_EQ(ReadFile(dir_ / "result.dat"), kEarlier);
        EXPECT_EQ(ReadFile(dir_ / "r.json"), kEarlier);
        EXPECT_EQ(Left(), (std::vector<std::string>{"r.json", "result.dat"}));
    }
    setrlimit(RLIMIT_CORE, &core);
}

// A run moves its files into place under a lock on their directory, so that
// of two runs naming the same files one run's files stay, all of them: while
// another holds the lock, this run waits, done but with nothing moved.
TEST_P(ProgramFaults, ARunMovesItsFilesOnlyUnderTheDirectoryLock) {
    const int directory = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ASSERT_EQ(flock(directory, LOCK_EX), 0);
    const pid_t pid = Start(Launch().Arguments({"--csv", "r.csv", "result.dat"}));
    const std::string stop = "Stop - Program terminated.";
    bool stopped = false;
    for (int i = 0; i < 600 && !stopped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stopped = Out().find(stop) != std::string::npos;
    }
    // Time for a run that did not wait to move its files and end, and for
    // the waiting run to say, after a second, what it waits for.
    const std::string told =
        "tavro: waiting for another run writing in \"" + fs::canonical(dir_).string() + "\"\n";
    for (int i = 0; i < 100 && Err() != told; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Err(), told);
    int raw = 0;
    EXPECT_EQ(waitpid(pid, &raw, WNOHANG), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Left().size(), 2u);
    EXPECT_TRUE(fs::exists(dir_ / ("result.dat.tmp-" + std::to_string(pid))));
    close(directory);
    EXPECT_EQ(Wait(pid).status, 0);
    EXPECT_EQ(ReadFile(dir_ / "result.dat"), Expected());
    EXPECT_EQ(Left(), (std::vector<std::string>{"r.csv", "result.dat"}));
}

// A view's name is escaped in its error report as the results file's is, and
// a view that cannot be written fails before the sweep.
TEST_P(ProgramFaults, AViewThatCannotBeWrittenFailsBeforeTheSweepUnderAnEscapedName) {
    const Finished finished =
        Run(Launch().Arguments({"--csv", "missing/\x1b[2J\x07.csv", "result.dat"}));
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(Err(),
              "\nrun-time error opening the CSV table \"missing/\\x1b[2J\\x07.csv\"\n"
              "- No such file or directory\n");
    EXPECT_EQ(Out().find("Extensive calculations"), std::string::npos);
    EXPECT_TRUE(Left().empty());
}

}  // namespace

namespace {

// Two runs naming the same results file and view at once, round after round:
// the two files always come from one run. The runs sweep equally many
// elevations, so that they end together.
TEST_P(ProgramFaults, TwoRunsAtOnceLeaveTheFilesOfOneRun) {
    WriteFile(root_ / "lower.txt", "3\n6\n20\n8\n0.25\n4.5\n20\n200\n0.0179\n0\n10\n");
    WriteFile(root_ / "higher.txt", "3\n6\n20\n8\n0.25\n4.5\n20\n200\n0.0179\n1\n11\n");
    const auto run = [&](const char* answers) {
        return Launch()
            .Arguments({"--csv", "r.csv", "result.dat"})
            .Out(File("/dev/null"))
            .In(File((root_ / answers).string()));
    };
    const Launch runs[] = {run("lower.txt"), run("higher.txt")};
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Run(runs[i]).status, 0);
        alone[i] = {ReadFile(dir_ / "result.dat"), ReadFile(dir_ / "r.csv")};
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t first = Start(runs[0]);
        const pid_t second = Start(runs[1]);
        EXPECT_EQ(Wait(first).status, 0);
        EXPECT_EQ(Wait(second).status, 0);
        const std::vector<std::string> left = {ReadFile(dir_ / "result.dat"),
                                               ReadFile(dir_ / "r.csv")};
        EXPECT_TRUE(left == alone[0] || left == alone[1]);
    }
}

}  // namespace
