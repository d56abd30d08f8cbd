#include "FifoGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFifoGuard::CFifoGuard(const std::string& path, std::chrono::seconds timeout) : m_path(path)
{
    m_made = ::mkfifo(path.c_str(), 0600) == 0;
    if (m_made)
        m_watcher = std::thread([this, timeout] { Watch(timeout); });
}

CFifoGuard::~CFifoGuard()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
    if (StillAFifo())
        ::unlink(m_path.c_str());
}

bool CFifoGuard::StillAFifo() const
{
    struct stat info;
    return ::lstat(m_path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void CFifoGuard::Watch(std::chrono::seconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (m_done.wait_for(lock, timeout, [this] { return m_finished; }))
        return;
    // Opened for both directions, the FIFO has a reader and a writer at once:
    // a waiting open returns, and when it is closed a waiting read ends.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    m_tripped = true;
    if (fd >= 0)
        ::close(fd);
}
