// One evaluation of the gradient noise and of the fractal sums the elements
// use, over a walk of points so that the lattice lookups vary.
#include <benchmark/benchmark.h>

#include "elements/FractalNoise2D.h"
#include "elements/FractalNoise3D.h"
#include "elements/Random.h"

namespace {

// Sums value(x, y, z) along a walk; one evaluation per iteration.
template <class Value>
void Walk(benchmark::State& state, Value value)
{
    double x = 0.37, y = 0.11, z = 0.73, sum = 0;
    for (auto _ : state) {
        sum += value(x, y, z);
        x += 0.0513;
        y += 0.0031;
        z += 0.0207;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

void Noise2D(benchmark::State& state)
{
    SetRandomSeed(11);
    CNoise2D noise;
    noise.Init();
    Walk(state, [&](double x, double y, double) { return noise.Noise(x, y); });
}

void FractalNoise2D(benchmark::State& state)
{
    SetRandomSeed(11);
    CFractalNoise2D fractal;
    fractal.Init(1.0, 2.0, double(state.range(0)), 0.0);
    Walk(state, [&](double x, double y, double) { return fractal.Value({x, y}); });
}

void FractalNoise3D(benchmark::State& state)
{
    SetRandomSeed(11);
    CFractalNoise3D fractal;
    fractal.Init(1.0, 2.0, double(state.range(0)), 0.0);
    Walk(state, [&](double x, double y, double z) { return fractal.Value({x, y, z}); });
}

}  // namespace

BENCHMARK(Noise2D);
BENCHMARK(FractalNoise2D)->Arg(5)->Arg(8)->ArgName("octaves");
BENCHMARK(FractalNoise3D)->Arg(8)->ArgName("octaves");
