// The hot loops' two compilations side by side in one process: each
// iteration renders once with the baseline compilation and once with the
// x86-64-v2 one, in alternating order, so that a change of the machine's
// load meets both. On one thread, 1920 x 1080 for the per-pixel elements;
// for the planets, the model's surface over the points of a 1000-pixel
// sphere, without OpenGL. Counters: baseline_ms and wide_ms, the medians,
// and speedup = baseline_ms / wide_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/Vortex.h"
#include "host/InstructionSet.h"
#include "image/ImageBuffer.h"
#include "planets/EarthModel.h"
#include "planets/MoonModel.h"
#include "planets/SurfacePoint.h"
#include "planets/VenusModel.h"

namespace {

double MedianOf(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double TimedMs(CInstructionSet::Level level, const std::function<void()>& work)
{
    CInstructionSet::Choose(level);
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SideBySide(benchmark::State& state, const std::function<void()>& work)
{
    if (CInstructionSet::Best() != CInstructionSet::kX86_64_V2) {
        state.SkipWithError("the processor has no x86-64-v2");
        return;
    }
    const CInstructionSet::Level chosen = CInstructionSet::Chosen();
    std::vector<double> baseline, wide;
    bool baselineFirst = true;
    for (auto _ : state) {
        double b, w;
        if (baselineFirst) {
            b = TimedMs(CInstructionSet::kBaseline, work);
            w = TimedMs(CInstructionSet::kX86_64_V2, work);
        } else {
            w = TimedMs(CInstructionSet::kX86_64_V2, work);
            b = TimedMs(CInstructionSet::kBaseline, work);
        }
        baselineFirst = !baselineFirst;
        baseline.push_back(b);
        wide.push_back(w);
        state.SetIterationTime((b + w) * 1e-3);
    }
    CInstructionSet::Choose(chosen);
    const double b = MedianOf(baseline), w = MedianOf(wide);
    state.counters["baseline_ms"] = b;
    state.counters["wide_ms"] = w;
    state.counters["speedup"] = b / w;
}

template <class Kind>
void Rows(benchmark::State& state)
{
    setenv("VASTARIA_THREADS", "1", 1);
    CImageBuffer image;
    image.Create(1920, 1080);
    Kind element;
    SetRandomSeed(7);
    element.Prepare();
    SideBySide(state, [&] { element.Render(image, {0, 0, 1920, 1080}, nullptr, false); });
    unsetenv("VASTARIA_THREADS");
}

template <class Model>
void Surface(benchmark::State& state)
{
    constexpr int kSize = 1000;
    SetRandomSeed(11);
    Model model;
    model.Prepare();
    // The sphere's rows as the renderer hands them to the model.
    std::vector<std::vector<CSurfacePoint>> rows;
    for (int j = 0; j < kSize; ++j) {
        const float y = (j + 0.5f) / kSize * 2.0f - 1.0f;
        std::vector<CSurfacePoint> row;
        for (int i = 0; i < kSize; ++i) {
            const float x = (i + 0.5f) / kSize * 2.0f - 1.0f;
            const double w = double(x) * x + double(y) * y;
            if (w < 1.0) {
                CSurfacePoint& p = row.emplace_back();
                p.m_position[0] = x, p.m_position[1] = y, p.m_position[2] = float(std::sqrt(1.0 - w));
            }
        }
        rows.push_back(std::move(row));
    }
    SideBySide(state, [&] {
        for (std::vector<CSurfacePoint>& row : rows)
            model.ComputeSurfaces(row.data(), int(row.size()));
    });
}

void Settings(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}

}  // namespace

BENCHMARK(Rows<CNebula>)->Apply(Settings);
BENCHMARK(Rows<CInterstellarGas>)->Apply(Settings);
BENCHMARK(Rows<CVortex>)->Apply(Settings);
BENCHMARK(Rows<CLensFlare>)->Apply(Settings);
BENCHMARK(Rows<CStar>)->Apply(Settings);
BENCHMARK(Surface<CVenusModel>)->Apply(Settings);
BENCHMARK(Surface<CMoonModel>)->Apply(Settings);
BENCHMARK(Surface<CEarthModel>)->Apply(Settings);
