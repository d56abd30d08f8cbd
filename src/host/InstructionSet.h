#pragma once

#include <string>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VASTARIA_WIDER_PATHS 1
#endif

// The programs run on every x86-64 processor, and their hot loops (the
// elements' rows, the planets' surfaces) run a second compilation of
// themselves on a processor with x86-64-v2 (SSE4.2, POPCNT), whose rounding
// and insertion instructions do in one step what the first needs several
// for. Both give the same bytes: the build contracts no multiply-add, and
// x86-64-v2 has no fused one. A hot loop passes its body to Run, which runs
// it compiled for the chosen level; everything the body calls that the
// compiler sees is compiled into it again. Run costs a load and a branch,
// so it wraps a row or a render, never a pixel.
class CInstructionSet {
public:
    enum Level { kBaseline, kX86_64_V2 };

    // The best level the processor has.
    static Level Best();
    // The level VASTARIA_CPU asks for: unset or empty, Best; "baseline",
    // kBaseline. Any other value is refused with a message naming it, and
    // level is Best.
    static bool FromEnvironment(Level& level, std::string& error);
    // The level the hot loops run with: FromEnvironment's, read once (a
    // refused value is said once on stderr), unless Choose set another.
    static Level Chosen();
    // Makes the hot loops run with level from now on, or with kBaseline if
    // the processor lacks level; for tests that compare the two.
    static void Choose(Level level);

    template <class Work>
    static void Run(const Work& work)
    {
#if defined(VASTARIA_WIDER_PATHS)
        if (Chosen() == kX86_64_V2)
            return RunWide(work);
#endif
        work();
    }

private:
#if defined(VASTARIA_WIDER_PATHS)
    // flatten compiles everything work calls into this function, for its
    // target. The check of the programs' instructions finds the wide code
    // by this function's name.
    template <class Work>
    [[gnu::target("arch=x86-64-v2"), gnu::flatten]] static void RunWide(const Work& work)
    {
        work();
    }
#endif
};
