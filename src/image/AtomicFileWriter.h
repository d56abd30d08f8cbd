#pragma once

#include <cstddef>
#include <string>

// Writes a file so that it either appears complete or not at all: the bytes go
// to a temporary file in the target's folder, which replaces the target only
// when Commit has seen every write complete, the data flushed to disk and the
// file closed without error. On any failure, or when the writer is destroyed
// without Commit, the temporary file is removed and an existing target is left
// byte for byte as it was.
class CAtomicFileWriter {
public:
    explicit CAtomicFileWriter(std::string targetPath);
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // Creates the temporary file; false when the folder does not take it or
    // the target exists and may not be written. A target that is a symbolic
    // link is saved through: the file it points to is the one replaced.
    bool Open();
    // False when not all bytes could be written; later writes then fail too.
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target. False on any failure.
    bool Commit();

private:
    void Abort();

    std::string m_strTarget;
    std::string m_strTemp;
    int m_fd;
    bool m_bFailed;
};
