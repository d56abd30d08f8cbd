#include "shell/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

void CEventLog::Write(const std::string& line)
{
    const char* path = std::getenv("VASTARIA_EVENT_LOG");
    if (!path || !*path)
        return;
    // Opened for every line: events are rare, and a reader may truncate or
    // replace the file between them.
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string text = line + '\n';
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= size_t(n);
    }
    ::close(fd);
}
