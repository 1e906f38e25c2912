#pragma once
// The results file as a record destination. It is opened when its first
// record arrives, under the name given on the command line or, when none was
// given or it is blank, under a name asked for at the console. Every record
// is written whole and ends with CR LF.
//
// The records go to a temporary file beside the name (ReplacingFile), which
// Commit moves over the name once the whole run has succeeded: a run that
// fails leaves an earlier file of that name as it was. A failed write, close
// or move ends the run (RunTimeError), and so does a name that opens the same
// file as one of the run's other files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/console.h"
#include "report/console_input.h"
#include "report/record.h"
#include "report/replacing_file.h"

namespace tavro::report {

// The prompt for the name, ending a pending line first; the prompt and the
// typed name leave a line pending.
void WriteFileNamePrompt(Console& console);

class ResultsFile : public RecordSink {
public:
    // `argumentName`: the first command-line argument, when there is one;
    // `otherFiles`: the names of the run's other files, none of which the
    // results file may be.
    ResultsFile(std::optional<std::string> argumentName, Console& console, ConsoleReader& reader,
                std::vector<std::string> otherFiles)
        : argumentName_(std::move(argumentName)),
          otherFiles_(std::move(otherFiles)),
          console_(console),
          reader_(reader) {}

    void PutRecord(std::string_view record) override;
    // Every record written out and the file closed: after the last record.
    void Close();
    // The closed file takes the name: the last step of a successful run.
    void Commit();
    bool IsOpen() const { return file_.IsOpen(); }
    const ReplacingFile& File() const { return file_; }

private:
    void Open();
    std::string AskForName();
    // Throws the report for a failed operation on the file, unless cause is 0.
    void Check(int cause, std::string_view operation) const;

    std::optional<std::string> argumentName_;
    std::vector<std::string> otherFiles_;
    Console& console_;
    ConsoleReader& reader_;
    std::string name_;
    ReplacingFile file_;
};

// The name a command-line argument gives the results file: at most 80 bytes,
// cut before a UTF-8 character that would not fit whole, then without leading
// and trailing blanks. Empty when the name is to be asked for.
std::string ResultsFileNameOf(std::string_view argument);

// A file's name as an error report quotes it: escaped (QuotedText), and
// whole up to the longest name that can be typed.
std::string QuotedFileName(std::string_view name);

}  // namespace tavro::report
