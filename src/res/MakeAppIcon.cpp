// vastaria-icon OUTDIR SIZE...: draws the application icon, a star in a
// nebula, with the editor's own renderers and writes it in each size as
// OUTDIR/NxN/apps/vastaria.png, an RGBA PNG whose outside is transparent.
// Run by the build; the files are installed under share/icons/hicolor.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "host/PortableMath.h"
#include "image/AlphaLayer.h"
#include "image/ImageBuffer.h"

namespace {

// The sizes must divide it, so each is an exact box average of one drawing:
// the nebula's noise lies in pixels, and drawn small it would be grain.
constexpr int kDrawnSize = 768;

// A disc of night sky (a dark star with a wide core), the nebula in it and
// a bright star at the centre.
bool Draw(std::uint32_t background, CImageBuffer& image)
{
    if (!image.Create(kDrawnSize, kDrawnSize))
        return false;
    image.Fill(background);
    const CPixelRect whole(0, 0, kDrawnSize, kDrawnSize);
    CStar sky;
    sky.m_dRadius = 0.9;
    sky.m_dDropoff = 8.0;
    sky.m_crColorHigh = sky.m_crColorLow = 0x301008;  // COLORREF: a deep blue
    sky.Render(image, whole, nullptr, false);
    SetRandomSeed(1998);
    CNebula nebula;
    nebula.Prepare();
    nebula.m_dIntensity = 0.7;
    const int margin = kDrawnSize / 16;
    nebula.Render(image, CPixelRect(margin, margin, kDrawnSize - margin, kDrawnSize - margin), nullptr, false);
    CStar star;
    star.m_dRadius = 0.1;
    star.m_dDropoff = 1.4;
    const int inset = kDrawnSize / 5;
    star.Render(image, CPixelRect(inset, inset, kDrawnSize - inset, kDrawnSize - inset), nullptr, false);
    return true;
}

// Each pixel of small the rounded mean of its box in large.
bool Shrink(const CImageBuffer& large, int size, CImageBuffer& small)
{
    if (!small.Create(size, size))
        return false;
    const int factor = large.Width() / size, count = factor * factor;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += large.Row(y * factor + dy)[3 * (x * factor + dx) + c];
                small.Row(y)[3 * x + c] = std::uint8_t((sum + count / 2) / count);
            }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty() || std::ranges::any_of(sizes, [](int size) { return size <= 0 || kDrawnSize % size; })) {
        std::fprintf(stderr, "usage: vastaria-icon OUTDIR SIZE...; each size divides %d\n", kDrawnSize);
        return 2;
    }
    CImageBuffer overBlack, overWhite;
    if (!Draw(0x000000, overBlack) || !Draw(0xFFFFFF, overWhite)) {
        std::fputs("vastaria-icon: out of memory\n", stderr);
        return 1;
    }
    for (int size : sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        CImageBuffer black, white;
        CAlphaLayer layer;
        std::string reason = error ? error.message() : "out of memory";
        if (error || !Shrink(overBlack, size, black) || !Shrink(overWhite, size, white) ||
            !layer.FromBlackWhite(black, white) || !layer.SavePng((folder / "vastaria.png").string(), &reason)) {
            std::fprintf(stderr, "vastaria-icon: cannot write %s: %s\n", (folder / "vastaria.png").c_str(),
                         reason.c_str());
            return 1;
        }
    }
    return 0;
}
