/*
 * Decides which compilation of the hot loops runs and keeps the decision in one atomic. The first
 * Chosen call fills it from the environment and the processor's features, while Choose overwrites
 * it whenever it is called. Later Chosen calls return what it holds.
 */
#include "host/InstructionSet.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/PrintableText.h"

namespace {

// Lies outside the Level values 0 and 1, so it can mark that nothing is chosen yet.
constexpr int kUnread = -1;
std::atomic<int> g_chosen{kUnread};

}  // namespace

CInstructionSet::Level CInstructionSet::Best()
{
#if defined(VASTARIA_WIDER_PATHS)
    __builtin_cpu_init();
#if defined(__clang__)
    const bool v2 = __builtin_cpu_supports("sse3") && __builtin_cpu_supports("ssse3") &&
                    __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
                    __builtin_cpu_supports("popcnt");
#else
    const bool v2 = __builtin_cpu_supports("x86-64-v2");
#endif
    if (v2)
        return kX86_64_V2;
#endif
    return kBaseline;
}

bool CInstructionSet::FromEnvironment(Level& level, std::string& error)
{
    const char* text = std::getenv("VASTARIA_CPU");
    level = Best();
    if (!text || !*text)
        return true;
    if (std::strcmp(text, "baseline") == 0) {
        level = kBaseline;
        return true;
    }
    error = "VASTARIA_CPU must be \"baseline\" or empty, not \"" + PrintableText(text) + "\"";
    return false;
}

CInstructionSet::Level CInstructionSet::Chosen()
{
    int chosen = g_chosen.load(std::memory_order_relaxed);
    if (chosen != kUnread) [[likely]]
        return Level(chosen);
    // Read once: rows on several threads may ask at the same time, and only
    // the first to store says what was refused.
    Level level = kBaseline;
    std::string error;
    const bool accepted = FromEnvironment(level, error);
    int expected = kUnread;
    // Only a thread that still finds kUnread stores its level and may print. If another thread or
    // Choose stored first, that level stands, and the load below returns it instead of the local
    // one.
    if (g_chosen.compare_exchange_strong(expected, int(level)) && !accepted)
        std::fprintf(stderr, "vastaria: %s; using the processor's own\n", error.c_str());
    return Level(g_chosen.load(std::memory_order_relaxed));
}

void CInstructionSet::Choose(Level level)
{
    g_chosen.store(level == kX86_64_V2 && Best() == kX86_64_V2 ? kX86_64_V2 : kBaseline);
}
