#include "elements/Random.h"

namespace {
std::int32_t g_nRandomState = kRandomStartState;
constexpr double kInverseModulus = 1.0 / double(kRandomModulus);  // exact: M is a power of two
}

void SetRandomSeed(std::int32_t seed)
{
    g_nRandomState = seed;
}

std::int32_t GetRandomSeed()
{
    return g_nRandomState;
}

std::int32_t NextRandom()
{
    // A negative seed (a tick count past 2^31 ms) is reduced as the unsigned
    // 64-bit value, which keeps the result in [0, M).
    std::uint64_t next = std::uint64_t(std::int64_t(g_nRandomState) * kRandomMultiplier) + 1;
    g_nRandomState = std::int32_t(next % std::uint64_t(kRandomModulus));
    return g_nRandomState;
}

int RandomInt(int n)
{
    std::int64_t q = NextRandom() / kRandomRoot;
    return int(q * n / kRandomRoot);
}

double RandomUnit()
{
    return NextRandom() * kInverseModulus;
}

double RandomSigned()
{
    return 2.0 * RandomUnit() - 1.0;
}
