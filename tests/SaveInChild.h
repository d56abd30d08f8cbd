#pragma once

#include <functional>
#include <sys/resource.h>

// Runs save in a forked child process and returns true when it reported
// success. As an ordinary user (root may write any file and any folder) when
// asked, and with files limited to fileSizeLimit bytes, so that a write past
// it fails with "File too large" as on a disk that fills up part way.
bool SaveInChild(const std::function<bool()>& save, bool ordinaryUser, rlim_t fileSizeLimit = RLIM_INFINITY);

inline bool SaveAsOrdinaryUser(const std::function<bool()>& save)
{
    return SaveInChild(save, true);
}

inline bool SaveUnderFileSizeLimit(const std::function<bool()>& save, rlim_t limit)
{
    return SaveInChild(save, false, limit);
}
