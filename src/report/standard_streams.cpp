#include "report/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavro::report {

void EnsureStandardDescriptors() {
    constexpr int kModes[] = {O_RDONLY, O_RDONLY, O_WRONLY};  // input, output, error
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one, since the lower ones are open.
        const int opened = open("/dev/null", kModes[fd] | O_NOCTTY);
        if (opened != fd && opened >= 0) close(opened);
    }
}

}  // namespace tavro::report
