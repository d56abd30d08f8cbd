// Each per-pixel element against its plain loop (PlainLoops.h), on the same
// size of picture and in the same process, the two renders of a pair
// alternating in every iteration so that a change of the machine's load
// meets both. Counters: ours_ms and plain_ms, the medians of the
// iterations' renders, and ratio = ours_ms / plain_ms. With one thread ours
// runs row after row on the calling thread; with more, through
// CParallelRows, against the plain loop's rows handed out over std::thread
// by an atomic counter. With load set, as many threads again as the pair
// uses spin through both renders (SpinningLoad.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PlainPairs.h"
#include "SpinningLoad.h"
#include "elements/Random.h"
#include "image/ParallelRows.h"

namespace {

constexpr std::int32_t kSeed = 7;

// The rows [y0, y1) over threads, each taking the next row not yet taken.
template <class Row>
void PlainRowsOnThreads(int threads, int y0, int y1, const Row& row)
{
    std::atomic<int> next{y0};
    auto work = [&] {
        for (int y; (y = next.fetch_add(1, std::memory_order_relaxed)) < y1;)
            row(y);
    };
    std::vector<std::thread> crew;
    for (int t = 1; t < threads; ++t)
        crew.emplace_back(work);
    work();
    for (std::thread& t : crew)
        t.join();
}

// One side of a pair: renders the whole picture once.
using Side = std::function<void()>;

template <class Element, class Parameters>
Side Ours(CImageBuffer& image, const Parameters& p)
{
    auto element = std::make_shared<Element>();
    plain::Configure(*element, p);
    SetRandomSeed(kSeed);
    element->Prepare();
    return [element, &image] { element->Render(image, {0, 0, image.Width(), image.Height()}, nullptr, false); };
}

template <class Prepared, class RowFunction>
Side Plain(const Prepared& prepared, const plain::Picture& picture, RowFunction row, int threads)
{
    return [=] {
        if (threads == 1)
            return plain::RenderRows(prepared, picture, row);
        PlainRowsOnThreads(threads, prepared.visible.y0, prepared.visible.y1,
                           [&](int y) { row(prepared, picture.Row(y), y); });
    };
}

std::shared_ptr<plain::Lattice> SeededLattice()
{
    auto lattice = std::make_shared<plain::Lattice>();
    SetRandomSeed(kSeed);
    plain::BuildLattice(*lattice);
    return lattice;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Milliseconds(const Side& side)
{
    const auto start = std::chrono::steady_clock::now();
    side();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the pair, alternating which side goes first, and reports both.
void RunPair(benchmark::State& state, const Side& ours, const Side& plainSide)
{
    std::vector<double> oursMs, plainMs;
    bool oursFirst = true;
    for (auto _ : state) {
        double o, p;
        if (oursFirst) {
            o = Milliseconds(ours);
            p = Milliseconds(plainSide);
        } else {
            p = Milliseconds(plainSide);
            o = Milliseconds(ours);
        }
        oursFirst = !oursFirst;
        oursMs.push_back(o);
        plainMs.push_back(p);
        state.SetIterationTime((o + p) * 1e-3);
    }
    const double o = Median(oursMs), p = Median(plainMs);
    state.counters["ours_ms"] = o;
    state.counters["plain_ms"] = p;
    state.counters["ratio"] = o / p;
}

// range(0) x range(1) pixels, range(2) threads for both sides, and with
// range(3) set as many spinning threads again.
struct Setting {
    int w, h, threads;
    CImageBuffer ours, plain;
    CSpinningLoad load;

    explicit Setting(const benchmark::State& state)
        : w(int(state.range(0))), h(int(state.range(1))), threads(int(state.range(2))),
          load(state.range(3) ? threads : 0)
    {
        setenv("VASTARIA_THREADS", std::to_string(threads).c_str(), 1);
        ours.Create(w, h);
        plain.Create(w, h);
    }
    ~Setting() { unsetenv("VASTARIA_THREADS"); }
    CPixelRect Whole() const { return {0, 0, w, h}; }
};

// The pair of Element and its plain loop, with the default parameters.
template <class Element, class Parameters, class Prepare, class Row>
void Pair(benchmark::State& state, Prepare prepare, Row row, const Parameters& p = {})
{
    Setting s(state);
    const auto lattice = SeededLattice();
    const plain::Picture picture = plain::PictureOf(s.plain);
    RunPair(state, Ours<Element>(s.ours, p), Plain(prepare(p, *lattice, picture, s.Whole()), picture, row, s.threads));
}

plain::Flare PrepareFlare(const plain::FlareParameters& p, const plain::Lattice&, const plain::Picture& picture,
                          const CPixelRect& rect)
{
    return plain::PrepareFlare(p, picture, rect);
}

void Nebula(benchmark::State& state)
{
    Pair<CNebula, plain::NebulaParameters>(state, plain::PrepareNebula, plain::NebulaRow);
}

void Gas(benchmark::State& state)
{
    Pair<CInterstellarGas, plain::GasParameters>(state, plain::PrepareGas, plain::GasRow);
}

// The gas with its turbulence following its size, as it is placed by default.
void GasScaled(benchmark::State& state)
{
    plain::GasParameters p;
    p.scaleDetail = true;
    Pair<CInterstellarGas>(state, plain::PrepareGas, plain::GasRow, p);
}

void Vortex(benchmark::State& state)
{
    Pair<CVortex, plain::VortexParameters>(state, plain::PrepareVortex, plain::VortexRow);
}

void LensFlare(benchmark::State& state)
{
    Pair<CLensFlare, plain::FlareParameters>(state, PrepareFlare, plain::FlareRow);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (auto [threads, load] : {std::pair{1, 0}, std::pair{15, 0}, std::pair{15, 1}})
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
            b->Args({w, h, threads, load});
    b->ArgNames({"w", "h", "threads", "load"})->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}

}  // namespace

BENCHMARK(Nebula)->Apply(Sizes);
BENCHMARK(Gas)->Apply(Sizes);
BENCHMARK(GasScaled)->Apply(Sizes);
BENCHMARK(Vortex)->Apply(Sizes);
BENCHMARK(LensFlare)->Apply(Sizes);
