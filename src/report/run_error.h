#pragma once
// A fatal failure of the run: an answer that cannot be read, the end of the
// console input, or a results file that cannot be opened. It travels to the
// driver, which writes the run-time error report and ends with status 1.

#include <ostream>
#include <stdexcept>
#include <string>

namespace tavro::report {

class RunTimeError : public std::runtime_error {
public:
    // `operation` names what failed and where ("read from the console");
    // `reason` says why.
    RunTimeError(std::string operation, std::string reason)
        : std::runtime_error(operation + ": " + reason),
          operation_(std::move(operation)),
          reason_(std::move(reason)) {}
    const std::string& operation() const { return operation_; }
    const std::string& reason() const { return reason_; }

private:
    std::string operation_;
    std::string reason_;
};

// The report on standard error: a line end, "run-time error " and the failed
// operation, then "- " and the reason.
inline void WriteRunTimeErrorReport(std::ostream& err, const RunTimeError& error) {
    err << "\nrun-time error " << error.operation() << "\n- " << error.reason() << "\n";
    err.flush();
}

}  // namespace tavro::report
