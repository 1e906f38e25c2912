#pragma once
// The results file as a record destination. It is opened when its first
// record arrives, under the name given on the command line or, when none was
// given or it is blank, under a name asked for at the console. Every record
// is written whole and ends with CR LF.
//
// The records go to a temporary file beside the name (ReplacingFile), which
// Commit moves over the name once the whole run has succeeded: a run that
// fails leaves an earlier file of that name as it was. A failed write, close
// or move ends the run (RunTimeError).

#include <optional>
#include <string>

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
    // `argumentName`: the first command-line argument, when there is one.
    ResultsFile(std::optional<std::string> argumentName, Console& console, ConsoleReader& reader)
        : argumentName_(std::move(argumentName)), console_(console), reader_(reader) {}

    void PutRecord(std::string_view record) override;
    // Every record written out and the file closed: after the last record.
    void Close();
    // The closed file takes the name: the last step of a successful run.
    void Commit();
    bool IsOpen() const { return file_.IsOpen(); }

private:
    void Open();
    std::string AskForName();
    // Throws the report for a failed operation on the file, unless cause is 0.
    void Check(int cause, std::string_view operation) const;

    std::optional<std::string> argumentName_;
    Console& console_;
    ConsoleReader& reader_;
    std::string name_;
    ReplacingFile file_;
};

}  // namespace tavro::report
