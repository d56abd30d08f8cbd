#include "image/AtomicFileWriter.h"
#include "image/StaleTempFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

std::atomic<bool> g_bStopSaving{false};
std::atomic<bool> g_bSavesWaitForReader{true};

namespace {

// Writes are cut into pieces of this size so that a stop request is seen soon.
constexpr std::size_t kChunk = std::size_t(1) << 20;

// The longest chain of links followed, as the kernel's own limit.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

// The mode a newly created file gets.
mode_t NewFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath)
    : m_strTarget(std::move(targetPath)), m_kind(Kind::kNewFile), m_fd(-1), m_tempFd(-1), m_lockFd(-1), m_found()
{
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_tempFd >= 0)
        ::close(m_tempFd);
    if (!m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool CAtomicFileWriter::Save(Parts parts)
{
    if (!Begin())
        return false;
    if (m_bInPlace)
        return OverwriteInPlace(parts);  // the parts are whole already: no copy
    for (const auto& part : parts)
        if (!Write(part))
            return false;
    return Commit();
}

bool CAtomicFileWriter::Begin()
{
    m_strError.clear();
    if (!Resolve())
        return false;
    return m_kind == Kind::kStream || OpenTemporary();
}

bool CAtomicFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (m_bFailed)
        return false;
    if (!m_bInPlace && m_pending.size() + bytes.size() > kChunk) {
        if (!Flush())
            return false;
        if (bytes.size() >= kChunk)  // large pieces go straight through, uncopied
            return WriteAll(m_kind == Kind::kStream ? m_fd : m_tempFd, bytes, true);
    }
    try {
        m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return Fail("Out of memory.");
    }
    return true;
}

bool CAtomicFileWriter::Commit()
{
    if (m_bFailed)
        return false;
    if (m_bInPlace)
        return OverwriteInPlace({m_pending});
    if (!Flush())
        return false;
    return m_kind == Kind::kStream ? CloseStream() : CommitReplacement();
}

// Passes the pending bytes on to the temporary file or the stream.
bool CAtomicFileWriter::Flush()
{
    const bool written = WriteAll(m_kind == Kind::kStream ? m_fd : m_tempFd, m_pending, true);
    m_pending.clear();
    return written;
}

// Finds what the path names and opens an existing target; refuses every
// kind of target that is not written.
bool CAtomicFileWriter::Resolve()
{
    if (m_strTarget.empty())
        return FailErrno(ENOENT);
    struct stat found;
    if (::stat(m_strTarget.c_str(), &found) != 0)
        return errno == ENOENT ? ResolveMissing() : FailErrno(errno);
    if (S_ISDIR(found.st_mode))
        return FailErrno(EISDIR);
    if (!S_ISREG(found.st_mode) && !S_ISFIFO(found.st_mode) && !S_ISCHR(found.st_mode))
        return Fail("not a regular file, a pipe or a character device");
    return OpenExisting(found);
}

// Nothing is at the path, or a link (or chain of links) there names nothing:
// the new file is made where the last link points.
bool CAtomicFileWriter::ResolveMissing()
{
    for (int links = 0;; ++links) {
        struct stat found;
        if (::lstat(m_strTarget.c_str(), &found) != 0) {
            if (errno != ENOENT)
                return FailErrno(errno);
            break;
        }
        if (!S_ISLNK(found.st_mode))
            return FailErrno(EEXIST);  // something appeared meanwhile
        if (links == kMaxLinks)
            return FailErrno(ELOOP);
        std::vector<char> text(std::size_t(found.st_size > 0 ? found.st_size : 255) + 2);
        ssize_t n = ::readlink(m_strTarget.c_str(), text.data(), text.size());
        if (n < 0)
            return FailErrno(errno);
        if (std::size_t(n) >= text.size())
            return FailErrno(ENAMETOOLONG);  // the link grew while being read
        std::string next(text.data(), std::size_t(n));
        m_strTarget = next.front() == '/' ? next : JoinPath(FolderOf(m_strTarget), next);
    }
    if (m_strTarget.back() == '/')
        return FailErrno(EISDIR);
    m_kind = Kind::kNewFile;
    return true;
}

bool CAtomicFileWriter::OpenExisting(const struct stat& found)
{
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (S_ISREG(found.st_mode)) {
        // The temporary file goes beside the file itself, not beside a link to it.
        if (char* real = realpath(m_strTarget.c_str(), nullptr)) {
            m_strTarget = real;
            std::free(real);
        }
        // Should it have become a pipe meanwhile, do not wait for a reader.
        flags |= O_NONBLOCK;
    } else if (S_ISFIFO(found.st_mode) && !g_bSavesWaitForReader.load()) {
        flags |= O_NONBLOCK;
    }
    // A pipe's open waits for a reader; a stop request interrupts the wait.
    while ((m_fd = ::open(m_strTarget.c_str(), flags)) < 0) {
        if (errno == ENXIO && S_ISFIFO(found.st_mode))
            return Fail("no program is reading from the pipe");
        if (errno != EINTR)
            return FailErrno(errno);
        if (Stopped())
            return false;
    }
    // Writes to a pipe block while its reader catches up.
    if ((flags & O_NONBLOCK) && ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return FailErrno(errno);
    if (::fstat(m_fd, &m_found) != 0)
        return FailErrno(errno);
    if (S_ISREG(m_found.st_mode) != S_ISREG(found.st_mode))
        return Fail("the file changed while it was being opened");
    m_kind = S_ISREG(m_found.st_mode) ? Kind::kRegularFile : Kind::kStream;
    return true;
}

bool CAtomicFileWriter::OpenTemporary()
{
    if (!MakeLockedTemp()) {
        // The folder takes no new file: overwrite in place once all is known.
        m_bInPlace = m_kind == Kind::kRegularFile && (errno == EACCES || errno == EPERM);
        return m_bInPlace || FailErrno(errno);
    }
    return AdoptTempMode() || FailErrno(errno);
}

// Makes the temporary file and locks it until it is renamed, after removing
// the temporaries that killed saves left in its folder.
bool CAtomicFileWriter::MakeLockedTemp()
{
    const std::string folder = FolderOf(m_strTarget);
    CStaleTempFiles::RemoveIn(folder);
    const std::string pattern = JoinPath(folder, ".vstXXXXXX");
    // Another save's clean-up may remove a temporary before it is locked.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_tempFd = mkostemp(name.data(), O_CLOEXEC);
        if (m_tempFd < 0)
            return false;
        m_strTemp = name.data();
        m_lockFd = CStaleTempFiles::Lock(m_strTemp, m_tempFd);
        if (m_lockFd >= 0)
            return true;
        ::close(m_tempFd);
        m_tempFd = -1;
        m_strTemp.clear();
    }
    errno = EAGAIN;
    return false;
}

// mkostemp makes the file private; it gets the owner and mode the target has
// (as far as this user may), or those of a newly created file.
bool CAtomicFileWriter::AdoptTempMode()
{
    if (m_kind == Kind::kRegularFile) {
        // A user may not give a file away; then the new file is theirs.
        if (fchown(m_tempFd, m_found.st_uid, m_found.st_gid) != 0 && errno != EPERM)
            return false;
        fchmod(m_tempFd, m_found.st_mode & 07777);
    } else {
        fchmod(m_tempFd, NewFileMode());
    }
    return true;
}

bool CAtomicFileWriter::CommitReplacement()
{
    if (::fsync(m_tempFd) != 0)
        return FailErrno(errno);
    int closed = ::close(m_tempFd);
    m_tempFd = -1;
    if (closed != 0)
        return FailErrno(errno);
    if (Stopped())
        return false;
    if (!RenameIsSafe())
        return Fail("the target was replaced by something that is not a file");
    if (std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return FailErrno(errno);
    m_strTemp.clear();
    return true;
}

// Used only when no temporary file can be made: everything is encoded by
// now, and the space is reserved before the first byte of the old file is
// overwritten, so a full disk or a size limit refuses with the file intact.
bool CAtomicFileWriter::OverwriteInPlace(Parts parts)
{
    off_t total = 0;
    for (const auto& part : parts)
        total += off_t(part.size());
    if (Stopped())
        return false;
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, total) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return FailErrno(errno);
    // Once begun, a half-overwritten file would be worse than finishing.
    for (const auto& part : parts)
        if (!WriteAll(m_fd, part, false))
            return false;
    if (::ftruncate(m_fd, total) != 0 || ::fsync(m_fd) != 0)
        return FailErrno(errno);
    int closed = ::close(m_fd);
    m_fd = -1;
    return closed == 0 || FailErrno(errno);
}

bool CAtomicFileWriter::CloseStream()
{
    int closed = ::close(m_fd);
    m_fd = -1;
    return closed == 0 || FailErrno(errno);
}

bool CAtomicFileWriter::WriteAll(int fd, std::span<const std::uint8_t> bytes, bool stoppable)
{
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (stoppable && Stopped())
            return false;
        ssize_t n = ::write(fd, p, left < kChunk ? left : kChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FailErrno(n < 0 ? errno : EIO);
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// Renaming replaces only a regular file, or makes a new one.
bool CAtomicFileWriter::RenameIsSafe() const
{
    struct stat now;
    if (::lstat(m_strTarget.c_str(), &now) != 0)
        return errno == ENOENT;
    return S_ISREG(now.st_mode);
}

// True, with the reason set, once a stop was requested.
bool CAtomicFileWriter::Stopped()
{
    if (!g_bStopSaving.load())
        return false;
    Fail("interrupted");
    return true;
}

bool CAtomicFileWriter::Fail(std::string reason)
{
    m_bFailed = true;
    m_strError = std::move(reason);
    return false;
}

bool CAtomicFileWriter::FailErrno(int error)
{
    return Fail(std::strerror(error));
}

bool CAtomicFileWriter::SaveFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason)
{
    CAtomicFileWriter file(path);
    if (file.Save({bytes}))
        return true;
    if (reason)
        *reason = file.Error();
    return false;
}
