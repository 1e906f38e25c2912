#pragma once
// An output file that replaces an earlier file of its name only when it is
// complete. The text goes to a temporary file beside the name, which is moved
// over the name at the end; until then the name holds the earlier file, whole
// and unchanged, and a run that fails, or is ended by a signal whose default
// action ends the process (SIGINT, SIGTERM, SIGQUIT, SIGALRM, SIGUSR1, ...),
// leaves no temporary file behind.
//
// A name that exists and is not a regular file (a FIFO, a device) is written
// directly (a FIFO only once a process reads it), and so is a name beside which no temporary file
// can be made (a directory that may not be written): then the file is emptied when it is opened, as
// a plain write would. A symbolic link to a regular file is kept: the file it points to is
// replaced.
//
// A run's files are moved into place together under a CommitLock, so that of
// two runs naming the same files at once one run's files stay, all of them.
//
// A name that is a symbolic link of another user in a sticky folder anyone
// may write (/tmp), owned by neither the folder's owner nor the caller, is not
// followed (the kernel's own rule for such links): its open fails with
// kUntrustedLink. A name that is a FIFO no process reads (a run would wait at
// its open for ever) fails to open with kNoFifoReader once a second has
// passed without a reader.
//
// Up to eight such files are open at a time in the process. Every call
// returns 0 or the errno value of the failure (or kNoFifoReader,
// kUntrustedLink); FileErrorText gives its reason.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::report {

constexpr int kNoFifoReader = -1;
constexpr int kUntrustedLink = -2;

// The reason of a failure returned by a ReplacingFile: the system's text of
// an errno value, or what kNoFifoReader means.
std::string FileErrorText(int cause);

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // An unfinished temporary file is removed.
    ~ReplacingFile();

    // An existing file that may not be written fails here, with its reason.
    int Open(const std::string& name);
    bool IsOpen() const { return fd_ >= 0; }
    int Write(std::string_view text);
    // Writes out the buffered text, makes it durable and closes the file.
    int Close();
    // Moves the closed temporary file over the name.
    int Commit();
    // The name the temporary file is to be moved over; empty when there is
    // nothing to move (written directly, or moved already).
    const std::string& PendingTarget() const;

private:
    int OpenTemporary(const std::string& target, bool exists, unsigned mode);
    int WriteOut(std::string_view text);
    void Abandon();

    int fd_ = -1;
    int slot_ = -1;  // where the signal handler finds the temporary file's path
    bool direct_ = true;
    std::string target_;     // the name, or the file a symbolic link points to
    std::string temporary_;  // empty when writing directly or once moved
    std::string buffer_;
};

// Whether two names open the same file: the same device and inode where the
// name exists (through any symbolic link), otherwise the same entry of the
// same directory. "./r.dat", "r.dat", its absolute path and a link to it are
// one file.
bool NameTheSameFile(const std::string& a, const std::string& b);

// An advisory lock (flock) on every directory into which one of `files` is to
// be moved, held while it lives: runs of this program move their files one
// run after the other. The directories are locked in the order of their
// device and inode, so that runs never wait for each other in a circle. A
// directory that cannot be locked (opened, or on a file system without
// flock) is moved into without the lock.
class CommitLock {
public:
    // A wait of more than a second for another process's lock is said on
    // `waiting` (standard error): "tavro: waiting for another run writing in
    // "DIR"", the directory's absolute name.
    explicit CommitLock(const std::vector<const ReplacingFile*>& files,
                        std::ostream* waiting = nullptr);
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;
    ~CommitLock();

private:
    std::vector<int> directories_;
};

}  // namespace tavro::report
