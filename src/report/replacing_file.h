#pragma once
// An output file that replaces an earlier file of its name only when it is
// complete. The text goes to a temporary file beside the name, which is moved
// over the name at the end; until then the name holds the earlier file, whole
// and unchanged, and a run that fails, or is interrupted by SIGINT, SIGTERM,
// SIGHUP, SIGPIPE or SIGXFSZ, leaves no temporary file behind. Two runs
// writing the same name at once each leave a whole file: the last one moved
// stays.
//
// A name that exists and is not a regular file (a FIFO, a device) is written
// directly, and so is a name beside which no temporary file can be made (a
// directory that may not be written): then the file is emptied when it is
// opened, as a plain write would. A symbolic link to a regular file is kept:
// the file it points to is replaced.
//
// One such file is open at a time in the process. Every call returns 0 or the
// errno value of the failure.

#include <string>
#include <string_view>

namespace tavro::report {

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

private:
    int OpenTemporary(const std::string& target, bool exists, unsigned mode);
    int WriteOut();
    void Abandon();

    int fd_ = -1;
    bool direct_ = true;
    std::string target_;     // the name, or the file a symbolic link points to
    std::string temporary_;  // empty when writing directly or once moved
    std::string buffer_;
};

}  // namespace tavro::report
