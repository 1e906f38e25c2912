/*
 * Puts records on the stream while holding back each record's line end until a later call shows
 * what follows; pending_ carries that debt between calls. Writing calls end in CheckWritten, which
 * throws for a failed stream once only: failure_ keeps the first reason, and after
 * failureReported_ is set later calls return quietly.
 */
#include "report/console.h"

#include <cerrno>
#include <cstring>

#include "report/run_error.h"

namespace tavro::report {

void Console::NoteFailure() {
    // A failed stream need not leave errno set; EIO then serves, because 0 in failure_ means no
    // failure.
    if (!out_ && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
}

void Console::CheckWritten() {
    NoteFailure();
    if (failure_ == 0 || failureReported_) return;
    failureReported_ = true;
    throw RunTimeError("writing to the console (standard output)", std::strerror(failure_));
}

void Console::Flush() {
    out_.flush();
    NoteFailure();
}

void Console::WriteRaw(std::string_view text) {
    out_ << text;
    out_.flush();
    CheckWritten();
}

void Console::PutRecord(std::string_view record) {
    const char control = record.empty() ? ' ' : record.front();
    switch (control) {
        case '0':
            out_ << (pending_ ? "\r\n\r\n" : "\r\n");
            break;
        case '1':
            out_ << "\r\n\f\b \r";
            break;
        case '+':
            out_ << '\r';
            break;
        default:
            if (pending_) out_ << "\r\n";
            break;
    }
    if (record.size() > 1) out_ << record.substr(1);
    pending_ = true;
    CheckWritten();
}

void Console::EndLineBeforeAnswer() {
    EndPendingLine();
    out_.flush();
    CheckWritten();
}

void Console::EndPendingLine() {
    if (pending_) out_ << "\r\n";
    pending_ = false;
    CheckWritten();
}

void Console::WriteStop() {
    EndPendingLine();
    out_ << "Stop - Program terminated.\r\n\r\n";
    out_.flush();
    CheckWritten();
}

}  // namespace tavro::report
