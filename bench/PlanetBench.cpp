// Planets at 500, 1000 and 2000 pixels on one thread and on all cores, with
// the share of the time spent in OpenGL (loading the target, submitting the
// points, flushing and reading back); the rest is evaluating the model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "elements/Random.h"
#include "image/ImageBuffer.h"
#include "image/UndoableImage.h"
#include "elements/Placement.h"
#include "planets/EarthElement.h"
#include "planets/LightSource.h"
#include "planets/MoonElement.h"
#include "planets/SphereRenderer.h"
#include "planets/VenusElement.h"

namespace {

void UseThreads(int threads)
{
    setenv("VASTARIA_THREADS", std::to_string(threads).c_str(), 1);
}

void EnsureSun()
{
    if (g_lightList.empty())
        CreateSunLight(g_lightList);
}

template <class Model>
void RenderPlanet(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseThreads(int(state.range(1)));
    EnsureSun();
    SetRandomSeed(11);
    Model model;
    CImageBuffer target;
    target.Create(size, size);
    if (!target.CreateGLContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    CSphereRenderer renderer;
    renderer.Setup(&target, size, size, 30, false);
    double gl = 0.0, total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.RenderSphere(model, CSphereRenderer::Progress::kNone);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gl += renderer.LastGLSeconds();
    }
    state.counters["gl_share"] = total > 0 ? gl / total : 0.0;
    state.counters["gl_ms"] = benchmark::Counter(gl * 1e3 / double(state.iterations()));
}

// The whole placement: offscreen picture, context, backdrop and copy back.
template <class Element>
void PlacePlanet(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseThreads(int(state.range(1)));
    EnsureSun();
    Element planet;
    CUndoableImage picture;
    picture.Image().Create(size + 40, size + 40);
    for (auto _ : state)
        PlaceDraggedElement(picture, planet, {20, 20, 20 + size, 20 + size}, 11);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int size : {500, 1000, 2000})
        for (int threads : {1, cores})
            b->Args({size, threads});
    b->ArgNames({"pixels", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(RenderPlanet<CVenusModel>)->Apply(Sizes);
BENCHMARK(RenderPlanet<CMoonModel>)->Apply(Sizes);
BENCHMARK(RenderPlanet<CEarthModel>)->Apply(Sizes);
BENCHMARK(PlacePlanet<CEarthElement>)->Apply(Sizes);
