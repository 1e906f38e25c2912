#include "report/results_file.h"

#include <cstring>

#include "report/quoted_text.h"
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

// The kept characters of a name: at most `limit` bytes, cut before a UTF-8
// character that would not fit whole, then without leading and trailing
// blanks.
std::string KeptName(std::string_view name, size_t limit) {
    return Trimmed(CutOnCharacterBoundary(name, limit));
}

}  // namespace

std::string ResultsFileNameOf(std::string_view argument) {
    return KeptName(argument, kArgumentNameLimit);
}

std::string QuotedFileName(std::string_view name) { return QuotedText(name, kTypedNameLimit); }

void WriteFileNamePrompt(Console& console) {
    // A blank answer leaves the line pending, so every prompt, the first and
    // each repeat, starts on a fresh line.
    console.EndPendingLine();
    console.WriteRaw("File name missing or blank - please enter file name\r\nUNIT 1? ");
    console.MarkLinePending();
}

void ResultsFile::PutRecord(std::string_view record) {
    if (!file_.IsOpen()) Open();
    Check(file_.Write(record), "writing");
    Check(file_.Write("\r\n"), "writing");
}

void ResultsFile::Close() { Check(file_.Close(), "writing"); }

void ResultsFile::Commit() { Check(file_.Commit(), "saving"); }

void ResultsFile::Check(int cause, std::string_view operation) const {
    if (cause == 0) return;
    throw RunTimeError(std::string(operation) + " the results file " + QuotedFileName(name_),
                       FileErrorText(cause));
}

std::string ResultsFile::AskForName() {
    for (;;) {
        WriteFileNamePrompt(console_);
        std::optional<std::string> line = reader_.ReadLine();
        if (!line) {
            throw RunTimeError("reading the results file name from the console (standard input)",
                               "the input ended before a file name was given");
        }
        std::string name = KeptName(*line, kTypedNameLimit);
        if (!name.empty()) return name;
    }
}

void ResultsFile::Open() {
    if (argumentName_) name_ = ResultsFileNameOf(*argumentName_);
    if (name_.empty()) name_ = AskForName();
    const auto refuse = [&](std::string reason) {
        throw RunTimeError("opening the results file " + QuotedFileName(name_), std::move(reason));
    };
    if (name_.find('\0') != std::string::npos) refuse("a file name cannot hold a NUL byte");
    // A name typed at the prompt may open a view's file.
    for (const std::string& other : otherFiles_) {
        if (NameTheSameFile(name_, other))
            refuse("the same file is named twice: " + QuotedFileName(other));
    }
    Check(file_.Open(name_), "opening");
}

}  // namespace tavro::report
