// Star elements at full-picture sizes, without a progress host. The third
// argument is the thread count (0: all cores); the star field and the cluster
// draw their stars in the generator's order and always run on one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "elements/Cluster.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "image/ParallelRows.h"

namespace {

void UseThreads(int threads)
{
    if (threads > 0)
        setenv("VASTARIA_THREADS", std::to_string(threads).c_str(), 1);
    else
        unsetenv("VASTARIA_THREADS");
}

template <class Element>
void RenderElement(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    UseThreads(int(state.range(2)));
    state.counters["threads"] = CParallelRows::ThreadCount();
    CImageBuffer image;
    image.Create(w, h);
    Element element;
    for (auto _ : state) {
        SetRandomSeed(7);
        element.Render(image, {w / 8, h / 8, w - w / 8, h - h / 8}, nullptr, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
    UseThreads(0);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080, 0})->Args({3840, 2160, 0})->Unit(benchmark::kMillisecond);
}

void SizesAndThreads(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 0})
        b->Args({1920, 1080, threads})->Args({3840, 2160, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(RenderElement<CStarField>)->Apply(Sizes);
BENCHMARK(RenderElement<CCluster>)->Apply(Sizes);
BENCHMARK(RenderElement<CStar>)->Apply(SizesAndThreads);
