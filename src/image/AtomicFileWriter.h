#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "image/ByteSink.h"

// Set, from a signal handler too (it is lock-free), to stop every save in
// progress: a save that has not begun changing its target gives up with
// "interrupted" and removes its temporary file. Nothing clears it.
extern std::atomic<bool> g_bStopSaving;

// Whether a save into a pipe waits for a program to read it (true, the
// default: a renderer's caller may start the reader later and can stop the
// wait with a signal). The editor clears it, since a wait would freeze its
// window: a pipe nobody reads is then refused at once.
extern std::atomic<bool> g_bSavesWaitForReader;

// Writes a whole file so that what is at the path is never harmed. What
// happens depends on what the path names, after following symbolic links (a
// dangling link names the file it points to, relative to the link's folder):
// - nothing, or a regular file in a folder that takes new files: the bytes go
//   to a temporary file beside it, which replaces the target only once every
//   byte is written and flushed; on any failure the target is left as it was;
//   the temporary is locked (flock) while it exists, and a save first removes
//   the temporaries beside its target that no save holds, such as one left by
//   a program that was killed while saving;
// - a regular file that may be written, in a folder that may not: the file is
//   overwritten in place once the space for it is reserved, so only a failing
//   write itself can damage it;
// - a pipe or a character device (a terminal, /dev/stdout): the bytes are
//   written to it as they are, never replacing or removing it;
// - anything else (a folder, a socket, a block device, a link loop, a file
//   that may not be written) is refused and nothing is written.
//
// A file can be given whole (Save) or piece by piece (Begin, Write, Commit),
// which keeps no more than a megabyte in memory, except when the file is
// overwritten in place: then every byte is held until Commit, so that
// nothing of the old file is touched before the new one is complete.
class CAtomicFileWriter : public CByteSink {
public:
    explicit CAtomicFileWriter(std::string targetPath);
    ~CAtomicFileWriter() override;
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // Writes the parts, one after another, as the whole content of the
    // target. Call once. False on any failure, with Error() saying why.
    bool Save(std::initializer_list<std::span<const std::uint8_t>> parts);
    // Finds and opens the target; call once, before any Write.
    bool Begin();
    // Appends bytes to the content; false on failure (see Error()).
    bool Write(std::span<const std::uint8_t> bytes) override;
    // Makes what was written the whole content of the target. Without a
    // Commit, a temporary file is removed and nothing is replaced.
    bool Commit();
    // Why Save failed, such as "No space left on device"; empty after success.
    const std::string& Error() const { return m_strError; }

    // Saves bytes as the whole file at path; false with the reason in reason
    // (when given) on failure.
    static bool SaveFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason);

private:
    using Parts = std::initializer_list<std::span<const std::uint8_t>>;
    enum class Kind { kNewFile, kRegularFile, kStream };

    bool Resolve();
    bool ResolveMissing();
    bool OpenExisting(const struct stat& found);
    bool OpenTemporary();
    bool MakeLockedTemp();
    bool AdoptTempMode();
    bool CommitReplacement();
    bool OverwriteInPlace(Parts parts);
    bool CloseStream();
    bool Flush();
    bool WriteAll(int fd, std::span<const std::uint8_t> bytes, bool stoppable);
    bool RenameIsSafe() const;
    bool Stopped();
    bool Fail(std::string reason);
    bool FailErrno(int error);

    std::string m_strTarget;
    std::string m_strTemp;
    std::string m_strError;
    Kind m_kind;
    int m_fd;      // the existing target, opened for writing, or -1
    int m_tempFd;  // the temporary file, or -1
    int m_lockFd;  // the temporary file again, holding its lock until it is renamed, or -1
    bool m_bInPlace = false;  // no temporary file can be made: m_pending holds every byte until Commit
    bool m_bFailed = false;
    std::vector<std::uint8_t> m_pending;  // written but not yet passed on
    struct stat m_found;
};
