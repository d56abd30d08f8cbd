// The test programs' entry: the same portable maths as the editor and the
// renderer, so that golden pictures hold on every processor.
#include <gtest/gtest.h>

#include "host/PortableMath.h"

// Read by the leak checker of the sanitizer build, ignored elsewhere. Its scan
// of the thread-local storage of Mesa's rendering threads crashes the checker
// at exit in some memory layouts (any change of the program or of its
// environment can bring that on). Without the scan it can only report more
// leaks, never fewer: here just the loader's list of libraries opened at run
// time, which only thread-local storage points to.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:add_to_global_resize\n";
}

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
