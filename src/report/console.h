#pragma once
// The console as a record destination. The first character of a record is a
// line control and is not shown: a blank (or an empty record) starts a new
// line when one is pending, "0" leaves an empty line first, "1" starts a new
// page, "+" overwrites the line. A record's text stays pending until the next
// record, a read or the stop ends it; every line end is CR LF.
//
// A write to standard output that fails (a full disk, a closed descriptor)
// ends the run: every writing call below, after writing, throws RunTimeError
// once the stream has failed, with the reason of the first failure.

#include <ostream>
#include <string_view>

#include "report/record.h"

namespace tavro::report {

class Console : public RecordSink {
public:
    explicit Console(std::ostream& out) : out_(out) {}

    void PutRecord(std::string_view record) override;

    // Before an answer is read: the question's line is ended, and the answer
    // leaves the console on a fresh line.
    void EndLineBeforeAnswer();
    // Before the results-file name is asked for: ends a pending line; the
    // prompt and the typed name leave a line pending.
    void EndPendingLine();
    void MarkLinePending() { pending_ = true; }
    // Raw text with no line control, for the file-name prompt; written out at
    // once.
    void WriteRaw(std::string_view text);
    // The normal end: the pending line ended, the stop line, one more line end,
    // all written out.
    void WriteStop();
    // Writes out what is buffered. Never throws, so that it can precede an
    // error report; a failure is reported by the next writing call.
    void Flush();

private:
    void NoteFailure();
    void CheckWritten();

    std::ostream& out_;
    bool pending_ = false;
    int failure_ = 0;  // errno of the first failed write, 0 while none has failed
    bool failureReported_ = false;
};

}  // namespace tavro::report
