#pragma once
// The results file as a record destination. It is opened when its first
// record arrives, under the name given on the command line or, when none was
// given or it is blank, under a name asked for at the console. Every record
// is written whole and ends with CR LF.

#include <fstream>
#include <optional>
#include <string>

#include "report/console.h"
#include "report/console_input.h"
#include "report/record.h"

namespace tavro::report {

class ResultsFile : public RecordSink {
public:
    // `argumentName`: the first command-line argument, when there is one.
    ResultsFile(std::optional<std::string> argumentName, Console& console, ConsoleReader& reader)
        : argumentName_(std::move(argumentName)), console_(console), reader_(reader) {}

    void PutRecord(std::string_view record) override;
    void Close();
    bool IsOpen() const { return file_.is_open(); }

private:
    void Open();
    std::string AskForName();

    std::optional<std::string> argumentName_;
    Console& console_;
    ConsoleReader& reader_;
    std::ofstream file_;
};

}  // namespace tavro::report
