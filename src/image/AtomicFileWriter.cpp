#include "image/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath)
    : m_strTarget(std::move(targetPath)), m_fd(-1), m_bFailed(false)
{
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    Abort();
}

static std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CAtomicFileWriter::Open()
{
    if (m_strTarget.empty() || m_strTarget.back() == '/')
        return false;
    // Written in place, a file is saved through a symbolic link and a file
    // that may not be written is refused; replacing it by renaming must do
    // the same.
    struct stat link;
    if (lstat(m_strTarget.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(m_strTarget.c_str(), nullptr)) {
            m_strTarget = real;
            std::free(real);
        }
    }
    if (::access(m_strTarget.c_str(), F_OK) == 0 && ::access(m_strTarget.c_str(), W_OK) != 0)
        return false;
    std::string folder = FolderOf(m_strTarget);
    std::string pattern = folder + (folder.back() == '/' ? "" : "/") + "." + NameOf(m_strTarget) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    if (m_fd < 0)
        return false;
    m_strTemp = name.data();

    // mkstemp makes the file private; give it the mode the target has, or the
    // mode a newly created file would get.
    struct stat existing;
    mode_t mode;
    if (stat(m_strTarget.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(m_fd, mode);
    m_bFailed = false;
    return true;
}

bool CAtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_bFailed)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_bFailed = true;
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool CAtomicFileWriter::Commit()
{
    if (m_fd < 0 || m_bFailed) {
        Abort();
        return false;
    }
    bool ok = ::fsync(m_fd) == 0;
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (!ok || std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        Abort();
        return false;
    }
    m_strTemp.clear();
    return true;
}

void CAtomicFileWriter::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    m_bFailed = true;
}
