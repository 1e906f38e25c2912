#include "report/results_file.h"

#include <cerrno>
#include <cstring>

#include "report/run_error.h"

namespace tavro::report {
namespace {

constexpr size_t kArgumentNameLimit = 80;
constexpr size_t kTypedNameLimit = 81;

std::string Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

void ResultsFile::PutRecord(std::string_view record) {
    if (!file_.is_open()) Open();
    file_ << record << "\r\n";
}

void ResultsFile::Close() {
    if (file_.is_open()) file_.close();
}

std::string ResultsFile::AskForName() {
    for (;;) {
        // A blank answer leaves the line pending, so every prompt, the first
        // and each repeat, starts on a fresh line.
        console_.EndPendingLine();
        console_.WriteRaw("File name missing or blank - please enter file name\r\nUNIT 1? ");
        console_.Flush();
        console_.MarkLinePending();
        std::optional<std::string> line = reader_.ReadLine();
        if (!line) {
            throw RunTimeError("reading the results file name from the console (standard input)",
                               "the input ended before a file name was given");
        }
        std::string name = Trimmed(std::string_view(*line).substr(0, kTypedNameLimit));
        if (!name.empty()) return name;
    }
}

void ResultsFile::Open() {
    std::string name;
    if (argumentName_)
        name = Trimmed(std::string_view(*argumentName_).substr(0, kArgumentNameLimit));
    if (name.empty()) name = AskForName();
    errno = 0;
    file_.open(name, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file_.is_open()) {
        const int cause = errno;
        throw RunTimeError("opening the results file \"" + name + "\"",
                           cause != 0 ? std::strerror(cause) : "the file cannot be created");
    }
}

}  // namespace tavro::report
