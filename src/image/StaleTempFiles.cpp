#include "image/StaleTempFiles.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path still names the file open as fd.
bool StillNamed(const std::string& path, int fd)
{
    struct stat named, open;
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && SameFile(named, open);
}

void RemoveIfStale(const std::string& path)
{
    // A file made without read permission for its owner opens for writing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat found;
    // With the lock held no save can be writing it, and a save that has
    // just made it sees, once it gets the lock, that it was removed.
    if (::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(path, fd))
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

bool CStaleTempFiles::IsTempName(const std::string& name)
{
    if (name.size() != 10 || name.compare(0, 4, ".vst") != 0)
        return false;
    for (std::size_t i = 4; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

void CStaleTempFiles::RemoveIn(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsTempName(name) && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN))
            RemoveIfStale(folder + (folder.back() == '/' ? "" : "/") + name);
    }
    ::closedir(dir);
}

int CStaleTempFiles::Lock(const std::string& path, int fd)
{
    int lockFd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (lockFd < 0)
        lockFd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (lockFd < 0)
        return -1;
    while (::flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lockFd);
            return -1;
        }
    }
    if (!StillNamed(path, lockFd) || !StillNamed(path, fd)) {
        ::close(lockFd);
        return -1;
    }
    return lockFd;
}
