// Standard input as vastaria-render reads a picture from it: the bytes come
// back whole through the copy's name, and a stream beyond the bound is
// refused before it is all held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "cli/SpooledInput.h"

namespace {

// Writes bytes into a stream from another thread, as a program before the
// renderer in a shell pipeline would; the reading end is returned. A socket
// pair, not a pipe, so that a reader that gives up raises no SIGPIPE.
class CStreamWriter {
public:
    explicit CStreamWriter(std::string bytes)
    {
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        m_read = ends[0];
        m_writer = std::thread([bytes = std::move(bytes), fd = ends[1]] {
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (put <= 0)
                    break;  // the reader gave up
                done += std::size_t(put);
            }
            close(fd);
        });
    }
    ~CStreamWriter()
    {
        close(m_read);
        m_writer.join();
    }
    int ReadEnd() const { return m_read; }

private:
    int m_read = -1;
    std::thread m_writer;
};

std::string ReadBack(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    std::string bytes(1 << 16, '\0');
    const ssize_t got = fd < 0 ? -1 : read(fd, bytes.data(), bytes.size());
    if (fd >= 0)
        close(fd);
    bytes.resize(got < 0 ? 0 : std::size_t(got));
    return bytes;
}

TEST(SpooledInputTest, TheStreamComesBackWholeOrIsRefusedPastItsBound)
{
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const struct {
        std::size_t size;
        std::uint64_t bound;
        const char* error;  // null: spooled
    } cases[] = {
        {5000, 5000, nullptr},
        {5000, 4999, "more than 4999 bytes"},
        {0, 100, "it is empty"},
        {3 << 20, 2 << 20, "more than 2097152 bytes"},  // beyond the bound in the middle of a read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string sent(c.size, 'x');
        sent.replace(0, std::min(c.size, bytes.size()), bytes, 0, std::min(c.size, bytes.size()));
        CStreamWriter writer(sent);
        CSpooledInput input;
        std::string error;
        const bool spooled = input.Spool(writer.ReadEnd(), error, c.bound);
        EXPECT_EQ(spooled, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else {
            EXPECT_EQ(ReadBack(input.Path()), sent);
        }
    }
}

}  // namespace
