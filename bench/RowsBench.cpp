// How CParallelRows hands out rows, against the plainest parallel loop: the
// nebula's row kernel over a whole picture, once through RenderRows and once
// on bare std::threads that take rows from an atomic counter and write them
// in place. Both run kThreads threads. The load argument starts as many
// threads again that only spin (SpinningLoad.h). Compare RowsPool with RowsPlain
// of the same arguments; --benchmark_enable_random_interleaving=true mixes
// their repetitions.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SpinningLoad.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "image/ParallelRows.h"

namespace {

constexpr int kThreads = 15;

// A nebula covering the picture, prepared as a placement prepares it.
struct NebulaRows {
    NebulaRows(int w, int h)
    {
        image.Create(w, h);
        SetRandomSeed(7);
        nebula.Prepare();
        frame = std::make_unique<CNebula::Frame>(nebula.MakeFrame(image, {0, 0, w, h}));
    }
    void Row(int y, std::uint8_t* row) const { CNebula::RenderRow(*frame, row, y, 0, image.Width()); }

    CImageBuffer image;
    CNebula nebula;
    std::unique_ptr<CNebula::Frame> frame;
};

template <class Render>
void RunRows(benchmark::State& state, Render render)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    NebulaRows rows(w, h);
    CSpinningLoad load(state.range(2) ? kThreads : 0);
    for (auto _ : state) {
        render(rows);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(h));
}

void RowsPool(benchmark::State& state)
{
    setenv("VASTARIA_THREADS", std::to_string(kThreads).c_str(), 1);
    RunRows(state, [](NebulaRows& rows) {
        CParallelRows::RenderRows(
            rows.image, 0, rows.image.Height(), [&](int y, std::uint8_t* row) { rows.Row(y, row); }, [](int) {},
            false);
    });
    unsetenv("VASTARIA_THREADS");
}

void RowsPlain(benchmark::State& state)
{
    RunRows(state, [](NebulaRows& rows) {
        std::atomic<int> next{0};
        const int h = rows.image.Height();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                for (int y; (y = next.fetch_add(1, std::memory_order_relaxed)) < h;)
                    rows.Row(y, rows.image.Row(y));
            });
        for (std::thread& t : threads)
            t.join();
    });
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int load : {0, 1})
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
            b->Args({w, h, load});
    b->ArgNames({"w", "h", "load"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(RowsPool)->Apply(Sizes);
BENCHMARK(RowsPlain)->Apply(Sizes);
