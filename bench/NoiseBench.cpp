// One evaluation of the gradient noise and of the fractal sums the elements
// use, over a walk of points so that the lattice lookups vary. Where libnoise
// is installed, its Perlin module walks the same points with the same octave
// count, lacunarity 2, persistence 0.5 (our H 1) and standard quality, as a
// yardstick; it has no 2-D noise, so its 2-D figure samples the plane z = 0.
#include <benchmark/benchmark.h>

#ifdef VASTARIA_HAS_LIBNOISE
#include <libnoise/noise.h>
#endif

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

#ifdef VASTARIA_HAS_LIBNOISE
noise::module::Perlin LibnoisePerlin(int octaves)
{
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(octaves);
    perlin.SetLacunarity(2.0);
    perlin.SetPersistence(0.5);
    perlin.SetNoiseQuality(noise::QUALITY_STD);
    perlin.SetSeed(11);
    return perlin;
}

void LibnoisePerlin2D(benchmark::State& state)
{
    const noise::module::Perlin perlin = LibnoisePerlin(int(state.range(0)));
    Walk(state, [&](double x, double y, double) { return perlin.GetValue(x, y, 0.0); });
}

void LibnoisePerlin3D(benchmark::State& state)
{
    const noise::module::Perlin perlin = LibnoisePerlin(int(state.range(0)));
    Walk(state, [&](double x, double y, double z) { return perlin.GetValue(x, y, z); });
}
#endif

}  // namespace

BENCHMARK(Noise2D);
BENCHMARK(FractalNoise2D)->Arg(5)->Arg(8)->ArgName("octaves");
BENCHMARK(FractalNoise3D)->Arg(8)->ArgName("octaves");
#ifdef VASTARIA_HAS_LIBNOISE
BENCHMARK(LibnoisePerlin2D)->Arg(8)->ArgName("octaves");
BENCHMARK(LibnoisePerlin3D)->Arg(8)->ArgName("octaves");
#endif
