/*
 * Forks a child that takes on the asked user and file size limit, runs the save there and reports
 * through its exit status, so the test process keeps its own rights and limits.
 */
#include "SaveInChild.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

bool SaveInChild(const std::function<bool()>& save, bool ordinaryUser, rlim_t fileSizeLimit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group changes first, since the process may no longer change it once it has given up
        // root.
        if (ordinaryUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
        rlimit small;
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
