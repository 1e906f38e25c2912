#pragma once
// A view's file (JSON, CSV, SVG) is written whole or not at all, as the
// results file is (ReplacingFile): an earlier file of that name stays as it
// was until the new one is complete. Its temporary file is made when the
// run's files are opened, before the sweep, so that a name that cannot be
// written fails before any work; its text is made and written once the run
// is done, and it takes its name with the run's other files (CommitLock). A
// failure travels as a RunTimeError.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "report/replacing_file.h"

namespace tavro::report {

class ViewFile {
public:
    // `what` names the view in the error report ("the JSON results").
    ViewFile(std::string name, std::string what) : name_(std::move(name)), what_(std::move(what)) {}

    void Open();
    // The text that `writeText` makes is checked whole (a stream that failed,
    // memory that ran out) before any of it reaches the file; then the file
    // is closed.
    void Write(const std::function<void(std::ostream&)>& writeText);
    // Under the run's CommitLock.
    void Commit();
    const std::string& Name() const { return name_; }
    const ReplacingFile& File() const { return file_; }

private:
    // Throws the report for a failed operation on the file, unless cause is 0.
    void Check(int cause, std::string_view operation) const;
    [[noreturn]] void Fail(std::string_view operation, std::string reason) const;

    std::string name_;
    std::string what_;
    ReplacingFile file_;
};

}  // namespace tavro::report
