// Benchmarks measure the maths that the programs use.
#include <benchmark/benchmark.h>

#include "host/PortableMath.h"

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
