#include "report/console.h"

namespace tavro::report {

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
}

void Console::EndLineBeforeAnswer() {
    EndPendingLine();
    out_.flush();
}

void Console::EndPendingLine() {
    if (pending_) out_ << "\r\n";
    pending_ = false;
}

void Console::WriteStop() {
    EndPendingLine();
    out_ << "Stop - Program terminated.\r\n\r\n";
    out_.flush();
}

}  // namespace tavro::report
