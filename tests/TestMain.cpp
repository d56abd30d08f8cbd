// The test programs' entry: the same portable maths as the editor and the
// renderer, so that golden pictures hold on every processor.
#include <gtest/gtest.h>

#include "host/PortableMath.h"

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
