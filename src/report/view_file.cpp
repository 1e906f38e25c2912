#include "report/view_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "report/run_error.h"

namespace tavro::report {

void WriteViewFile(const std::string& path, std::string_view text, std::string_view what) {
    const std::string scratch = path + ".part";
    auto fail = [&](const char* step) {
        const int cause = errno;
        std::remove(scratch.c_str());
        throw RunTimeError(std::string(step) + " " + std::string(what) + " \"" + path + "\"",
                           cause != 0 ? std::strerror(cause) : "the file cannot be written");
    };
    errno = 0;
    std::ofstream file(scratch, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file.is_open()) fail("creating");
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) fail("writing");
    errno = 0;
    if (std::rename(scratch.c_str(), path.c_str()) != 0) fail("replacing");
}

}  // namespace tavro::report
