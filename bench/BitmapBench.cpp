// Reading (run-length coded too) and writing a 3840 x 2160 picture of a
// noisy nebula field with many colours (about a million distinct ones), and
// copying its bytes in memory as the yardstick for the 24-bit writer;
// compressing it for the edit history and back, beside a black picture of
// the same size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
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

// One row of 8-bit indices as RLE8 codes: runs of three or more, literal
// runs between them, the odd one or two pixels as short runs.
void EncodeRow(const std::uint8_t* in, int width, std::vector<std::uint8_t>& out)
{
    auto runAt = [&](int x) {
        int run = 1;
        while (x + run < width && run < 255 && in[x + run] == in[x])
            ++run;
        return run;
    };
    for (int x = 0; x < width;) {
        int literal = 0;
        while (x + literal < width && literal < 254 && runAt(x + literal) < 3)
            ++literal;
        if (literal >= 3) {
            out.insert(out.end(), {0, std::uint8_t(literal)});
            out.insert(out.end(), in + x, in + x + literal);
            if (literal % 2)
                out.push_back(0);
            x += literal;
        } else {
            const int run = runAt(x);
            out.insert(out.end(), {std::uint8_t(run), in[x]});
            x += run;
        }
    }
    out.insert(out.end(), {0, 0});
}

// The nebula's 256-colour file with its rows run-length coded; false when
// it does not read back as that file.
bool SaveRunLength(const fs::path& file)
{
    Nebula().SaveBmp8(file.string());
    CImageBuffer plain, coded;
    plain.LoadBmp(file.string());
    std::vector<std::uint8_t> bytes(fs::file_size(file));
    std::FILE* in = std::fopen(file.c_str(), "rb");
    std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    auto le32 = [&bytes](std::size_t at) {
        return std::uint32_t(bytes[at]) | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    const std::uint32_t offset = le32(10), stride = (kWidth + 3) / 4 * 4;
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + offset);
    for (int y = 0; y < kHeight; ++y)
        EncodeRow(bytes.data() + offset + std::size_t(y) * stride, kWidth, out);
    out.insert(out.end(), {0, 1});
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put32(2, std::uint32_t(out.size()));
    put32(30, 1);  // RLE8
    put32(34, std::uint32_t(out.size() - offset));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return coded.LoadBmp(file.string()) && std::memcmp(coded.Pixels(), plain.Pixels(), plain.ByteCount()) == 0;
}

// Arg 24 or 8: the nebula saved as a 24-bit or 256-colour file; 1: the
// 256-colour file run-length coded, read as the decoder consumes it.
void BM_LoadBmp(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const fs::path file = TempFile(kind == 8 ? "load8.bmp" : kind == 1 ? "load-rle8.bmp" : "load24.bmp");
    if (kind == 8)
        Nebula().SaveBmp8(file.string());
    else if (kind == 1 && !SaveRunLength(file))
        state.SkipWithError("the run-length file does not read back as the 256-colour file");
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
BENCHMARK(BM_LoadBmp)->Arg(24)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOctreePalette)->Unit(benchmark::kMillisecond);
