// PNG writing and reading of a nebula over the whole picture (3840 x 2160,
// 8192 x 8192 and 16384 x 16384), beside ImageMagick's convert doing the
// same on the same files at the same deflate level (both go through
// zlib). The convert runs are timed net of its start-up: a conversion of a
// 1 x 1 picture, the median of several, is taken off each run. Each size's
// picture is made once and let go before the next; --benchmark_filter=/w:8192/
// runs one size, and --benchmark_enable_random_interleaving=true interleaves
// the pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "elements/Nebula.h"
#include "elements/Random.h"
#include "image/ImageBuffer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// ImageMagick's PNG quality: zlib level 6 (ours) in the tens, adaptive
// filtering per row in the units.
const char* const kSameLevel = "65";

// The bench's folder, removed when the program ends.
const struct Root {
    const fs::path path = fs::temp_directory_path() / ("vastaria-pngbench-" + std::to_string(::getpid()));
    ~Root() { fs::remove_all(path); }
} g_root;

struct Fixture {
    int width = 0, height = 0;
    CImageBuffer nebula;
    fs::path folder;
};

// A nebula over the whole picture, as the editor renders one, and the folder
// of the size's files: the nebula as x.bmp and x.png, and a 1 x 1 picture
// as one.bmp. Made on first use of the size; the previous size's are let go.
const Fixture& Files(int width, int height)
{
    static Fixture f;
    if (f.width != width || f.height != height) {
        if (!f.folder.empty())
            fs::remove_all(f.folder);
        f.nebula.Free();
        f.width = width;
        f.height = height;
        f.nebula.Create(width, height);
        CNebula nebula;
        SetRandomSeed(7);
        nebula.Prepare();
        nebula.Render(f.nebula, {0, 0, width, height}, nullptr, false);
        f.folder = g_root.path / (std::to_string(width) + "x" + std::to_string(height));
        fs::create_directories(f.folder);
        f.nebula.SaveBmp24((f.folder / "x.bmp").string());
        f.nebula.SavePng((f.folder / "x.png").string());
        CImageBuffer one;
        one.Create(1, 1);
        one.SaveBmp24((f.folder / "one.bmp").string());
    }
    return f;
}

const Fixture& Files(const benchmark::State& state)
{
    return Files(int(state.range(0)), int(state.range(1)));
}

// Debian's policy for ImageMagick holds it to 16000 pixels a side and a
// pixel cache of 256 MiB; this one, which it finds first through
// MAGICK_CONFIGURE_PATH, lets it hold a 16384² picture (2 GiB at 16 bits a
// channel) in memory.
const char* const kPolicy = R"(<?xml version="1.0" encoding="UTF-8"?>
<policymap>
  <policy domain="resource" name="memory" value="4GiB"/>
  <policy domain="resource" name="map" value="4GiB"/>
  <policy domain="resource" name="width" value="32KP"/>
  <policy domain="resource" name="height" value="32KP"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="disk" value="8GiB"/>
</policymap>
)";

// ImageMagick itself (the first convert on the PATH may be something else),
// with the policy above.
std::string ImageMagick()
{
    static bool policy = false;
    if (!policy) {
        fs::create_directories(g_root.path);
        std::ofstream(g_root.path / "policy.xml") << kPolicy;
        ::setenv("MAGICK_CONFIGURE_PATH", g_root.path.c_str(), 1);
        policy = true;
    }
    for (const char* path : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// Runs convert from to at our level, without a shell; the seconds it took,
// or a negative number when it could not be run or failed.
double Convert(const std::string& program, const fs::path& from, const fs::path& to)
{
    std::vector<std::string> args = {program, from.string(), "-quality", kSameLevel, to.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median time of converting the 1 x 1 picture.
double StartUp(const std::string& program, const fs::path& folder)
{
    static double median = -1;
    if (median < 0) {
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i)
            runs.push_back(Convert(program, folder / "one.bmp", folder / "one.png"));
        std::sort(runs.begin(), runs.end());
        median = runs[runs.size() / 2];
    }
    return median;
}

void BM_SavePng(benchmark::State& state)
{
    const Fixture& f = Files(state);
    const fs::path out = f.folder / "ours.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.nebula.SavePng(out.string()));
    state.counters["MB"] = double(fs::file_size(out)) / 1e6;
}

void BM_LoadPng(benchmark::State& state)
{
    const fs::path in = Files(state).folder / "x.png";
    CImageBuffer image;
    for (auto _ : state)
        benchmark::DoNotOptimize(image.LoadPng(in.string(), 0));
}

// range(2): 0 converts x.bmp to PNG, 1 x.png to a bitmap.
void BM_ImageMagick(benchmark::State& state)
{
    const std::string program = ImageMagick();
    if (program.empty()) {
        state.SkipWithError("ImageMagick's convert is not installed; only our side runs");
        return;
    }
    const fs::path& folder = Files(state).folder;
    const bool toPng = state.range(2) == 0;
    const fs::path from = folder / (toPng ? "x.bmp" : "x.png"), to = folder / (toPng ? "im.png" : "im.bmp");
    const double startUp = StartUp(program, folder);
    for (auto _ : state) {
        const double seconds = Convert(program, from, to);
        if (seconds < 0) {
            state.SkipWithError("convert failed");
            return;
        }
        state.SetIterationTime(std::max(0.0, seconds - startUp));
    }
    state.counters["startup_ms"] = startUp * 1e3;
    if (toPng)
        state.counters["MB"] = double(fs::file_size(to)) / 1e6;
}

// Registered size by size, so that each size's picture is made once.
const bool g_registered = [] {
    const int sizes[][2] = {{3840, 2160}, {8192, 8192}, {16384, 16384}};
    for (const auto& size : sizes) {
        const std::vector<std::int64_t> args = {size[0], size[1]};
        benchmark::RegisterBenchmark("BM_SavePng", BM_SavePng)->Args(args)->ArgNames({"w", "h"})
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_LoadPng", BM_LoadPng)->Args(args)->ArgNames({"w", "h"})
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        for (int toBitmap : {0, 1})
            benchmark::RegisterBenchmark("BM_ImageMagick", BM_ImageMagick)
                ->Args({size[0], size[1], toBitmap})->ArgNames({"w", "h", "png_to_bmp"})
                ->Unit(benchmark::kMillisecond)->UseManualTime();
    }
    return true;
}();

}  // namespace
