#pragma once

#include <string>

// The temporary files a save writes beside its target, named ".vst" and six
// letters or digits, each locked with flock by the save that made it. A save
// that was killed leaves its temporary unlocked; the next save in the same
// folder removes it.
class CStaleTempFiles {
public:
    // Whether name (without a folder) is one of the temporaries' names.
    static bool IsTempName(const std::string& name);
    // Removes the temporaries in folder that are regular files of this user
    // and that no live save holds locked. Failures are ignored: a stale
    // temporary costs space, never a file.
    static void RemoveIn(const std::string& folder);
    // Takes the lock a temporary holds while it is written: on a second
    // descriptor of path, which must be the file open as fd. -1 when the file
    // is not at path any more (a save removed it before it was locked).
    static int Lock(const std::string& path, int fd);
};
