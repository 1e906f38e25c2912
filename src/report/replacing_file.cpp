#include "report/replacing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <tuple>
#include <utility>

#include "report/quoted_text.h"

namespace tavro::report {
namespace {

constexpr std::size_t kWriteChunk = 65536;
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::seconds kFifoReaderWait{1};
constexpr std::chrono::seconds kLockSilence{1};
constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

// The temporary files to remove when a signal ends the run, one slot each. A
// slot's path is written only while it is disarmed; the handler reads it only
// while armed.
struct TemporarySlot {
    char path[4096];
    volatile std::sig_atomic_t armed;
};
constexpr int kSlotCount = 8;
TemporarySlot gSlots[kSlotCount];

// Async-signal-safe: removes the temporary files, then lets the signal take
// its default course (ending the process with the status that reports it, 130
// for SIGINT and 143 for SIGTERM as shells show them). Every signal is
// blocked while it runs; the raised one arrives when it returns.
extern "C" void RemoveTemporariesAndRaise(int signalNumber) {
    for (TemporarySlot& slot : gSlots) {
        if (slot.armed != 0) unlink(slot.path);
    }
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGIO
    signals.push_back(SIGIO);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGRTMIN
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
#endif
    return signals;
}

// Once per process. Only a signal left at its default action gets the
// handler: one that was ignored when the program started (a run in the
// background, under nohup) stays ignored, and one that has a handler already
// (a sanitizer's) keeps it.
void InstallCleanupHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signalNumber : EndingSignals()) {
        struct sigaction current = {};
        if (sigaction(signalNumber, nullptr, &current) != 0 ||
            (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction cleanup = {};
        cleanup.sa_handler = RemoveTemporariesAndRaise;
        sigfillset(&cleanup.sa_mask);
        sigaction(signalNumber, &cleanup, nullptr);
    }
}

// The slot that now holds `path`, or -1 when it is too long or no slot is
// free.
int Arm(const std::string& path) {
    if (path.size() >= sizeof gSlots[0].path) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        TemporarySlot& slot = gSlots[i];
        if (slot.armed != 0) continue;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot.armed = 1;
        return i;
    }
    return -1;
}

void Disarm(int& slot) {
    if (slot < 0) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gSlots[slot].armed = 0;
    slot = -1;
}

int Errno() { return errno != 0 ? errno : EIO; }

// A directory's name in the note of a wait: whole, up to a path's length,
// made absolute (the current directory by its path).
constexpr std::size_t kPathQuoteLimit = 4096;

std::string AbsoluteDirectory(const std::string& directory) {
    std::error_code ignored;
    std::string name = std::filesystem::absolute(directory, ignored).lexically_normal().string();
    if (name.size() > 1 && name.back() == '/') name.pop_back();
    return name;
}

// The regular file a symbolic link points to, when it does.
std::string ResolvedTarget(const std::string& name) {
    struct stat link = {};
    if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(name.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : name;
}

// The directory that holds the entry `name` and the entry's own name; no
// directory part means the current directory.
std::pair<std::string, std::string> SplitEntry(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {".", name};
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// Whether the symbolic link `link` (its lstat `info`) may be followed by the
// kernel's own rule for links in a sticky folder that anyone may write (/tmp):
// only when its owner is the folder's owner or the caller, so that another
// user's link there cannot point a run at the caller's own files.
bool MayFollowLink(const std::string& link, const struct stat& info) {
    struct stat folder = {};
    if (stat(SplitEntry(link).first.c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || info.st_uid == folder.st_uid || info.st_uid == geteuid();
}

// Whether every link on the way from `name` to its file may be followed (a
// chain of at most 40 links, the kernel's own limit).
bool LinksMayBeFollowed(std::string name) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info = {};
        if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (!MayFollowLink(name, info)) return false;
        std::string target(4096, '\0');
        const ssize_t length = readlink(name.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return true;
        target.resize(static_cast<std::size_t>(length));
        name = target.front() == '/' ? target : SplitEntry(name).first + "/" + target;
    }
    return true;
}

// What a name opens: the file's device and inode when it exists, otherwise
// its directory's and the entry's name. Nothing when neither can be found.
using FileIdentity = std::tuple<dev_t, ino_t, std::string>;
std::optional<FileIdentity> IdentityOf(const std::string& name) {
    struct stat info = {};
    if (stat(name.c_str(), &info) == 0) return FileIdentity{info.st_dev, info.st_ino, ""};
    auto [directory, entry] = SplitEntry(name);
    if (entry.empty() || entry == "." || entry == ".." || stat(directory.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, std::move(entry)};
}

}  // namespace

std::string FileErrorText(int cause) {
    if (cause == kNoFifoReader) return "no process reads this FIFO, so the run would wait for ever";
    if (cause == kUntrustedLink) {
        return "a symbolic link of another user in a shared sticky folder is not followed";
    }
    return std::strerror(cause);
}

ReplacingFile::~ReplacingFile() { Abandon(); }

int ReplacingFile::Open(const std::string& name) {
    struct stat existing = {};
    const bool exists = stat(name.c_str(), &existing) == 0;
    if (exists && !LinksMayBeFollowed(name)) return kUntrustedLink;
    if (!exists || S_ISREG(existing.st_mode)) {
        const std::string target = exists ? ResolvedTarget(name) : name;
        if (exists) {
            // A file that may not be written fails now, as a plain write would.
            const int probe = open(target.c_str(), kOpenFlags);
            if (probe < 0) return Errno();
            close(probe);
        }
        if (OpenTemporary(target, exists, existing.st_mode & 07777) == 0) return 0;
    }
    direct_ = true;
    target_ = name;
    // Opened without waiting: a FIFO that no process reads would hold the
    // open for ever. One that gets its reader within a second is written.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        fd_ = open(name.c_str(), kOpenFlags | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
        if (fd_ >= 0 || errno != ENXIO || !exists || !S_ISFIFO(existing.st_mode)) break;
        if (std::chrono::steady_clock::now() - start > kFifoReaderWait) return kNoFifoReader;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (fd_ < 0) return Errno();
    // Written as before, each write waiting for room.
    const int flags = fcntl(fd_, F_GETFL);
    if (flags == -1 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == -1) return Errno();
    return 0;
}

int ReplacingFile::OpenTemporary(const std::string& target, bool exists, unsigned mode) {
    InstallCleanupHandlers();
    const std::string stem = target + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        slot_ = Arm(path);
        if (slot_ < 0) return path.size() >= sizeof gSlots[0].path ? ENAMETOOLONG : EMFILE;
        fd_ = open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
        if (fd_ >= 0) {
            // The replacement keeps the permissions of the file it replaces.
            if (exists) fchmod(fd_, static_cast<mode_t>(mode));
            direct_ = false;
            target_ = target;
            temporary_ = path;
            return 0;
        }
        const int cause = Errno();
        Disarm(slot_);
        if (cause != EEXIST) return cause;
    }
    return EEXIST;
}

int ReplacingFile::Write(std::string_view text) {
    if (buffer_.size() + text.size() < kWriteChunk) {
        buffer_.append(text);
        return 0;
    }
    // A long text goes out as it is, not copied into the buffer first.
    const int cause = WriteOut(buffer_);
    buffer_.clear();
    return cause != 0 ? cause : WriteOut(text);
}

int ReplacingFile::WriteOut(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd_, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

int ReplacingFile::Close() {
    if (fd_ < 0) return 0;
    int cause = WriteOut(buffer_);
    buffer_.clear();
    if (cause == 0 && !direct_ && fsync(fd_) != 0) cause = Errno();
    if (close(fd_) != 0 && cause == 0) cause = Errno();
    fd_ = -1;
    return cause;
}

int ReplacingFile::Commit() {
    if (direct_ || temporary_.empty()) return 0;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Errno();
    Disarm(slot_);
    temporary_.clear();
    return 0;
}

const std::string& ReplacingFile::PendingTarget() const {
    static const std::string kNone;
    return direct_ || temporary_.empty() ? kNone : target_;
}

void ReplacingFile::Abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        // Removed before disarming: a signal in between removes nothing more.
        unlink(temporary_.c_str());
        Disarm(slot_);
        temporary_.clear();
    }
}

bool NameTheSameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    const std::optional<FileIdentity> second = IdentityOf(b);
    if (first && second) return *first == *second;
    // A directory that cannot be found: the names as written, made absolute.
    std::error_code ignored;
    return std::filesystem::absolute(a, ignored).lexically_normal() ==
           std::filesystem::absolute(b, ignored).lexically_normal();
}

CommitLock::CommitLock(const std::vector<const ReplacingFile*>& files, std::ostream* waiting) {
    std::vector<std::tuple<dev_t, ino_t, int, std::string>> locked;
    for (const ReplacingFile* file : files) {
        if (file == nullptr || file->PendingTarget().empty()) continue;
        const std::string directory = SplitEntry(file->PendingTarget()).first;
        const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info = {};
        if (fd < 0) continue;
        if (fstat(fd, &info) != 0) {
            close(fd);
            continue;
        }
        locked.emplace_back(info.st_dev, info.st_ino, fd, AbsoluteDirectory(directory));
    }
    std::sort(locked.begin(), locked.end());
    for (std::size_t i = 0; i < locked.size(); ++i) {
        const auto& [device, inode, fd, name] = locked[i];
        if (i > 0 && std::get<0>(locked[i - 1]) == device && std::get<1>(locked[i - 1]) == inode) {
            close(fd);
            continue;
        }
        // Said after a second of waiting, so a wait for another run never
        // looks like a hang.
        const auto start = std::chrono::steady_clock::now();
        bool told = false;
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (!told && waiting != nullptr &&
                std::chrono::steady_clock::now() - start >= kLockSilence) {
                *waiting << "tavro: waiting for another run writing in "
                         << QuotedText(name, kPathQuoteLimit) << "\n"
                         << std::flush;
                told = true;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        directories_.push_back(fd);
    }
}

CommitLock::~CommitLock() {
    // Closing the last descriptor of each directory releases its lock.
    for (const int fd : directories_) close(fd);
}

}  // namespace tavro::report
