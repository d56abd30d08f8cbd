#include "host/PortableMath.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
constexpr const char* kTunable = "glibc.cpu.hwcaps=-FMA,-FMA4";
constexpr const char* kRestarted = "VASTARIA_PORTABLE_MATH";
}  // namespace

void UsePortableMath(char** argv)
{
#if defined(__x86_64__) && defined(__GLIBC__)
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv(kRestarted) || (tunables && std::strstr(tunables, "glibc.cpu.hwcaps")))
        return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + kTunable : kTunable;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    setenv(kRestarted, "1", 1);  // never loop, even if the restart does not take it
    execv("/proc/self/exe", argv);
    // The restart failed: go on with the library's own choice.
#else
    (void)argv;
#endif
}
