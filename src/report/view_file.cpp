#include "report/view_file.h"

#include <cstring>

#include "report/replacing_file.h"
#include "report/run_error.h"

namespace tavro::report {

void WriteViewFile(const std::string& name, std::string_view text, std::string_view what) {
    ReplacingFile file;
    auto check = [&](int cause, std::string_view operation) {
        if (cause == 0) return;
        throw RunTimeError(std::string(operation) + " " + std::string(what) + " \"" + name + "\"",
                           std::strerror(cause));
    };
    check(file.Open(name), "opening");
    check(file.Write(text), "writing");
    check(file.Close(), "closing");
    check(file.Commit(), "moving into place");
}

}  // namespace tavro::report
