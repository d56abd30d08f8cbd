// Enlarging a picture for a design made at a larger size: a 1920 x 1080
// picture four times (7680 x 4320, 33 million pixels) on all cores, and a
// transparent paste of 480 x 270 pixels four times.
#include <benchmark/benchmark.h>

#include "image/ImageBuffer.h"
#include "image/ImageResampler.h"

namespace {

void MakeGradient(CImageBuffer& image, int width, int height)
{
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(y * 3);
            p[2] = std::uint8_t((x ^ y) & 0x1F ? x : 0);
        }
    }
}

void BM_ResamplePicture4x(benchmark::State& state)
{
    CImageBuffer source, out;
    MakeGradient(source, 1920, 1080);
    for (auto _ : state)
        benchmark::DoNotOptimize(CImageResampler::Resample(source, 7680, 4320, CPixelRect(0, 0, 7680, 4320), out));
    state.SetItemsProcessed(state.iterations() * 7680 * 4320);
}
BENCHMARK(BM_ResamplePicture4x)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResampleKeyedPaste4x(benchmark::State& state)
{
    CImageBuffer source, out;
    MakeGradient(source, 480, 270);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CImageResampler::ResampleKeyed(source, 1920, 1080, CPixelRect(0, 0, 1920, 1080), 0, 0x080808, out));
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_ResampleKeyedPaste4x)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
