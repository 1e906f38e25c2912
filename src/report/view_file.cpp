#include "report/view_file.h"

#include <cstring>
#include <new>
#include <sstream>

#include "report/results_file.h"
#include "report/run_error.h"

namespace tavro::report {

void ViewFile::Fail(std::string_view operation, std::string reason) const {
    throw RunTimeError(std::string(operation) + " " + what_ + " " + QuotedFileName(name_),
                       std::move(reason));
}

void ViewFile::Check(int cause, std::string_view operation) const {
    if (cause != 0) Fail(operation, FileErrorText(cause));
}

void ViewFile::Open() { Check(file_.Open(name_), "opening"); }

void ViewFile::Write(const std::function<void(std::ostream&)>& writeText) {
    // A string stream that cannot grow does not throw: it fails and takes no
    // more text, which would leave the view cut.
    std::string text;
    try {
        std::ostringstream out;
        writeText(out);
        if (!out) Fail("writing", "not enough memory to make the whole text");
        text = std::move(out).str();
    } catch (const std::bad_alloc&) {
        Fail("writing", "not enough memory to make the whole text");
    }
    Check(file_.Write(text), "writing");
    Check(file_.Close(), "closing");
}

void ViewFile::Commit() { Check(file_.Commit(), "moving into place"); }

}  // namespace tavro::report
