// PNG writing and reading of a 3840 x 2160 nebula, beside ImageMagick's
// convert doing the same on the same files (both go through libpng). The
// convert runs are timed net of its start-up: a conversion of a 1 x 1
// picture, the median of several, is taken off each run. Run with
// --benchmark_enable_random_interleaving=true to interleave the pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

constexpr int kWidth = 3840, kHeight = 2160;

using Clock = std::chrono::steady_clock;

// A nebula over the whole picture, as the editor renders one.
const CImageBuffer& Nebula()
{
    static CImageBuffer image;
    if (image.IsEmpty()) {
        image.Create(kWidth, kHeight);
        CNebula nebula;
        SetRandomSeed(7);
        nebula.Prepare();
        nebula.Render(image, {0, 0, kWidth, kHeight}, nullptr, false);
    }
    return image;
}

// The folder of the bench's files, with the nebula as x.bmp and x.png and a
// 1 x 1 picture as one.bmp, made on first use.
const fs::path& Folder()
{
    static fs::path folder;
    if (folder.empty()) {
        folder = fs::temp_directory_path() / ("vastaria-pngbench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        Nebula().SaveBmp24((folder / "x.bmp").string());
        Nebula().SavePng((folder / "x.png").string());
        CImageBuffer one;
        one.Create(1, 1);
        one.SaveBmp24((folder / "one.bmp").string());
    }
    return folder;
}

// ImageMagick itself: the first convert on the PATH may be something else.
std::string ImageMagick()
{
    for (const char* path : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// Runs convert from to, without a shell; the seconds it took, or a negative
// number when it could not be run or failed.
double Convert(const std::string& program, const fs::path& from, const fs::path& to)
{
    std::vector<std::string> args = {program, from.string(), to.string()};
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
double StartUp(const std::string& program)
{
    static double median = -1;
    if (median < 0) {
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i)
            runs.push_back(Convert(program, Folder() / "one.bmp", Folder() / "one.png"));
        std::sort(runs.begin(), runs.end());
        median = runs[runs.size() / 2];
    }
    return median;
}

void BM_SavePng(benchmark::State& state)
{
    const fs::path out = Folder() / "ours.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(Nebula().SavePng(out.string()));
    state.counters["MB"] = double(fs::file_size(out)) / 1e6;
}

void BM_LoadPng(benchmark::State& state)
{
    const fs::path in = Folder() / "x.png";
    CImageBuffer image;
    for (auto _ : state)
        benchmark::DoNotOptimize(image.LoadPng(in.string(), 0));
}

// range(0): 0 converts x.bmp to PNG, 1 x.png to a bitmap.
void BM_ImageMagick(benchmark::State& state)
{
    const std::string program = ImageMagick();
    if (program.empty()) {
        state.SkipWithError("ImageMagick's convert is not installed; only our side runs");
        return;
    }
    const bool toPng = state.range(0) == 0;
    const fs::path from = Folder() / (toPng ? "x.bmp" : "x.png"), to = Folder() / (toPng ? "im.png" : "im.bmp");
    const double startUp = StartUp(program);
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

}  // namespace

BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMagick)->Arg(0)->Arg(1)->ArgName("png_to_bmp")->Unit(benchmark::kMillisecond)->UseManualTime();
