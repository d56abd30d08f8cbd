/*
 * On x86-64 with glibc, checks that GLIBC_TUNABLES is set and mentions glibc.cpu.hwcaps; elsewhere
 * it checks nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(PortableMath, TestsRunWithTheProcessorIndependentLibrary)
{
#if defined(__x86_64__) && defined(__GLIBC__)
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    ASSERT_NE(tunables, nullptr);
    EXPECT_NE(std::strstr(tunables, "glibc.cpu.hwcaps"), nullptr);
#endif
}
