// Star elements at full-picture sizes, without a progress host.
#include <benchmark/benchmark.h>

#include "elements/Cluster.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/StarField.h"

namespace {

template <class Element>
void RenderElement(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    CImageBuffer image;
    image.Create(w, h);
    Element element;
    for (auto _ : state) {
        SetRandomSeed(7);
        element.Render(image, {w / 8, h / 8, w - w / 8, h - h / 8}, nullptr, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
}

}  // namespace

BENCHMARK(RenderElement<CStarField>)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(RenderElement<CCluster>)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(RenderElement<CStar>)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
