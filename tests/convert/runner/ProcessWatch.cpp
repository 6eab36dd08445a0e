#include "ProcessWatch.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fwtest {

char ProcessState(long pid)
{
    // Plain read(2): the process may vanish while it is read (ESRCH), which is an answer too.
    std::string text;
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[1024];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.assign(buffer, static_cast<size_t>(got));
        close(fd);
    }
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

} // namespace fwtest
