#include "report/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavro::report {
namespace {

constexpr std::size_t kWriteChunk = 65536;
constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

// The temporary file to remove when a signal ends the run. Written only while
// disarmed; the handler reads it only while armed.
char gTemporaryPath[4096];
volatile std::sig_atomic_t gArmed = 0;

constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ};

// Async-signal-safe: removes the temporary file, then lets the signal take
// its default course (ending the process with the status that reports it, 130
// for SIGINT and 143 for SIGTERM as shells show them).
extern "C" void RemoveTemporaryAndRaise(int signalNumber) {
    if (gArmed != 0) unlink(gTemporaryPath);
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Once per process. A signal that was ignored when the program started (a run
// in the background, under nohup) stays ignored.
void InstallCleanupHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signalNumber : kCleanupSignals) {
        struct sigaction current = {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction cleanup = {};
        cleanup.sa_handler = RemoveTemporaryAndRaise;
        sigemptyset(&cleanup.sa_mask);
        for (int other : kCleanupSignals) sigaddset(&cleanup.sa_mask, other);
        sigaction(signalNumber, &cleanup, nullptr);
    }
}

bool Arm(const std::string& path) {
    if (path.size() >= sizeof gTemporaryPath) return false;
    gArmed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(gTemporaryPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gArmed = 1;
    return true;
}

void Disarm() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gArmed = 0;
}

int Errno() { return errno != 0 ? errno : EIO; }

// The regular file a symbolic link points to, when it does.
std::string ResolvedTarget(const std::string& name) {
    struct stat link = {};
    if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(name.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : name;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Abandon(); }

int ReplacingFile::Open(const std::string& name) {
    struct stat existing = {};
    const bool exists = stat(name.c_str(), &existing) == 0;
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
    fd_ = open(name.c_str(), kOpenFlags | O_CREAT | O_TRUNC, 0666);
    return fd_ >= 0 ? 0 : Errno();
}

int ReplacingFile::OpenTemporary(const std::string& target, bool exists, unsigned mode) {
    InstallCleanupHandlers();
    const std::string stem = target + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        if (!Arm(path)) return ENAMETOOLONG;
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
        Disarm();
        if (cause != EEXIST) return cause;
    }
    return EEXIST;
}

int ReplacingFile::Write(std::string_view text) {
    buffer_.append(text);
    return buffer_.size() >= kWriteChunk ? WriteOut() : 0;
}

int ReplacingFile::WriteOut() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
    return 0;
}

int ReplacingFile::Close() {
    if (fd_ < 0) return 0;
    int cause = WriteOut();
    if (cause == 0 && !direct_ && fsync(fd_) != 0) cause = Errno();
    if (close(fd_) != 0 && cause == 0) cause = Errno();
    fd_ = -1;
    return cause;
}

int ReplacingFile::Commit() {
    if (direct_ || temporary_.empty()) return 0;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Errno();
    Disarm();
    temporary_.clear();
    return 0;
}

void ReplacingFile::Abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        // Removed before disarming: a signal in between removes nothing more.
        unlink(temporary_.c_str());
        Disarm();
        temporary_.clear();
    }
}

}  // namespace tavro::report
