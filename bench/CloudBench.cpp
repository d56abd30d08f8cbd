// The cloud elements and the lens flare over whole pictures, on one thread
// and on all cores, without a progress host.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Vortex.h"
#include "image/ParallelRows.h"

namespace {

// range(2) is the thread count; 0 means the hardware's.
template <class Element>
void RenderCloud(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (state.range(2) > 0)
        setenv("VASTARIA_THREADS", std::to_string(state.range(2)).c_str(), 1);
    else
        unsetenv("VASTARIA_THREADS");
    state.counters["threads"] = CParallelRows::ThreadCount();
    CImageBuffer image;
    image.Create(w, h);
    Element element;
    for (auto _ : state) {
        SetRandomSeed(7);
        element.Prepare();
        element.Render(image, {0, 0, w, h}, nullptr, false);
        benchmark::ClobberMemory();
    }
    unsetenv("VASTARIA_THREADS");
    state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 0})
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
            b->Args({w, h, threads});
    b->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(RenderCloud<CNebula>)->Apply(Sizes);
BENCHMARK(RenderCloud<CInterstellarGas>)->Apply(Sizes);
BENCHMARK(RenderCloud<CVortex>)->Apply(Sizes);
BENCHMARK(RenderCloud<CLensFlare>)->Apply(Sizes);
