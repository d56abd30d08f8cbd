// What the nebula's and the gas's detail costs when it follows the element's
// size: a square element of 1K, 4K and 16K pixels with its detail scaled
// (scaled:1, up to 12 octaves or 16 turbulence terms at 16K) against fixed
// to the picture (scaled:0), side by side. Each renders a band of 256 rows
// through the element's middle on one thread, so that 16K needs no 16K
// picture; items are pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "elements/InterstellarGas.h"
#include "elements/Nebula.h"
#include "elements/Random.h"

namespace {

constexpr int kBand = 256;

template <class Element>
void RenderDetail(benchmark::State& state)
{
    const int size = int(state.range(0));
    setenv("VASTARIA_THREADS", "1", 1);
    CImageBuffer image;
    image.Create(size, kBand);
    Element element;
    element.m_bScaleDetail = state.range(1) != 0;
    const CPixelRect rect(0, kBand / 2 - size / 2, size, kBand / 2 + size / 2);
    for (auto _ : state) {
        SetRandomSeed(7);
        element.Prepare();
        element.Render(image, rect, nullptr, false);
        benchmark::ClobberMemory();
    }
    unsetenv("VASTARIA_THREADS");
    state.SetItemsProcessed(state.iterations() * std::int64_t(size) * kBand);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int size : {1024, 4096, 16384})
        for (int scaled : {0, 1})
            b->Args({size, scaled});
    b->ArgNames({"size", "scaled"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(RenderDetail<CNebula>)->Apply(Sizes);
BENCHMARK(RenderDetail<CInterstellarGas>)->Apply(Sizes);
