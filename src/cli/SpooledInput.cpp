/*
 * Copies a stream into an anonymous memory file, so that code which opens pictures by path can
 * read it. Spool creates the file and then reads and writes in turn until the stream ends, the
 * limit is passed, a call fails or a signal arrives. Path has a usable name only after Spool has
 * succeeded, and the destructor closes the descriptor behind it.
 */
#include "cli/SpooledInput.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "cli/TerminalRenderHost.h"

namespace {

// A stream left non-blocking by whoever made it is waited on; a signal ends
// the wait, and the next read sees the interruption.
void AwaitBytes(int fd)
{
    pollfd ready = {fd, POLLIN, 0};
    poll(&ready, 1, -1);
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size)
{
    // write may take only part of the bytes, so the rest is offered again.
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= std::size_t(put);
    }
    return true;
}

}  // namespace

CSpooledInput::~CSpooledInput()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CSpooledInput::Spool(int fd, std::string& error, std::uint64_t maxBytes)
{
    if (isatty(fd)) {
        error = "standard input is a terminal; pipe a picture into it";
        return false;
    }
    m_fd = memfd_create("vastaria-input", MFD_CLOEXEC);
    if (m_fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> chunk(std::size_t(1) << 20);
    for (std::uint64_t total = 0;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        // Saved at once, because later calls may change errno before it is examined.
        const int why = errno;
        if (got == 0 && total == 0)
            error = "it is empty";
        if (got == 0)
            return total > 0;
        if (got < 0 && CTerminalRenderHost::Interruption()) {
            error = "interrupted";
            return false;
        }
        if (got < 0 && why == EAGAIN)
            AwaitBytes(fd);
        if (got < 0 && (why == EAGAIN || why == EINTR))
            continue;
        if (got < 0) {
            error = std::strerror(why);
            return false;
        }
        total += std::uint64_t(got);
        // Tested before the chunk is written, so the copy never exceeds maxBytes.
        if (total > maxBytes) {
            error = "more than " + std::to_string(maxBytes) + " bytes, more than any picture file this program reads";
            return false;
        }
        if (!WriteAll(m_fd, chunk.data(), std::size_t(got))) {
            error = "no memory to hold it: " + std::string(std::strerror(errno));
            return false;
        }
    }
}

std::string CSpooledInput::Path() const
{
    // Opening this name gives a new file position at the start, so Spool need not rewind.
    return "/proc/self/fd/" + std::to_string(m_fd);
}
