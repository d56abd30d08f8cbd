// Reading and writing a 3840 x 2160 picture of a noisy nebula field with many
// colours (about a million distinct ones), and copying its bytes in memory
// as the yardstick for the 24-bit writer; compressing it for the edit
// history and back, beside a black picture of the same size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "elements/FractalNoise2D.h"
#include "elements/Random.h"
#include "image/CompressedPixels.h"
#include "image/ImageBuffer.h"
#include "image/OctreeQuantizer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

// Three fractal clouds tint a dark sky; a few bits of grain make neighbours
// differ, as rendered nebulae do.
const CImageBuffer& Nebula()
{
    static CImageBuffer image;
    if (image.IsEmpty()) {
        image.Create(kWidth, kHeight);
        SetRandomSeed(11);
        CFractalNoise2D clouds[3];
        for (CFractalNoise2D& c : clouds)
            c.Init(0.8, 2.0, 6.0, 0.0);
        std::uint32_t grain = 12345;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = image.Row(y);
            for (int x = 0; x < kWidth; ++x, p += 3) {
                for (int i = 0; i < 3; ++i) {
                    double v = clouds[i].Value({x / 700.0 + i, y / 700.0});
                    grain = grain * 1664525u + 1013904223u;
                    double level = std::clamp(96.0 + 110.0 * v, 0.0, 247.0) + (grain >> 29);
                    p[i] = std::uint8_t(level);
                }
            }
        }
    }
    return image;
}

fs::path TempFile(const char* name)
{
    return fs::temp_directory_path() / (std::string("vastaria-bench-") + std::to_string(::getpid()) + name);
}

void BM_SaveBmp24(benchmark::State& state)
{
    const CImageBuffer& image = Nebula();
    const fs::path file = TempFile("24.bmp");
    for (auto _ : state)
        benchmark::DoNotOptimize(image.SaveBmp24(file.string()));
    fs::remove(file);
    state.SetBytesProcessed(state.iterations() * std::int64_t(image.ByteCount()));
}

void BM_CopyPictureBytes(benchmark::State& state)
{
    const CImageBuffer& image = Nebula();
    std::vector<std::uint8_t> copy(image.ByteCount());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.Pixels(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(image.ByteCount()));
}

void BM_SaveBmp8(benchmark::State& state)
{
    const CImageBuffer& image = Nebula();
    const fs::path file = TempFile("8.bmp");
    for (auto _ : state)
        benchmark::DoNotOptimize(image.SaveBmp8(file.string()));
    fs::remove(file);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_BuildOctreePalette(benchmark::State& state)
{
    const CImageBuffer& image = Nebula();
    std::vector<CPaletteEntry> palette;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildOctreePalette(image, 256, 8, palette));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_LoadBmp(benchmark::State& state)
{
    const fs::path file = TempFile(state.range(0) == 8 ? "load8.bmp" : "load24.bmp");
    if (state.range(0) == 8)
        Nebula().SaveBmp8(file.string());
    else
        Nebula().SaveBmp24(file.string());
    CImageBuffer image;
    for (auto _ : state)
        benchmark::DoNotOptimize(image.LoadBmp(file.string()));
    fs::remove(file);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}


// Arg 0: the nebula field; 1: a black picture, as most of a space picture is.
const CImageBuffer& Compressible(int kind)
{
    static CImageBuffer black;
    if (kind == 0)
        return Nebula();
    if (black.IsEmpty())
        black.Create(kWidth, kHeight);
    return black;
}

void BM_CompressPixels(benchmark::State& state)
{
    const CImageBuffer& image = Compressible(int(state.range(0)));
    CCompressedPixels pixels;
    for (auto _ : state)
        benchmark::DoNotOptimize(pixels.Compress(image));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.ByteCount()));
    state.counters["ratio"] = double(image.ByteCount()) / double(pixels.Bytes());
}

void BM_ExpandPixels(benchmark::State& state)
{
    const CImageBuffer& image = Compressible(int(state.range(0)));
    CCompressedPixels pixels;
    pixels.Compress(image);
    CImageBuffer target;
    target.Create(kWidth, kHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(pixels.ExpandInto(target, 0, 0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.ByteCount()));
}

}  // namespace

BENCHMARK(BM_CompressPixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandPixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBmp)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOctreePalette)->Unit(benchmark::kMillisecond);
