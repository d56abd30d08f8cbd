// Draws the picture of the lighting dialog's polar view, an Earth seen from
// above its north pole on black in 82 x 67 pixels and 16 colours, with the
// editor's own Earth model, and writes it as the source of PolarBitmapData.
// Run by hand when the picture should change:
//   vastaria-make-polar-bitmap > src/res/PolarBitmapData.cpp
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "elements/Random.h"
#include "image/OctreeQuantizer.h"
#include "image/PaletteMatcher.h"
#include "planets/EarthModel.h"

namespace {

constexpr int kWidth = 82, kHeight = 67, kColors = 16;
constexpr double kRadius = 31.0;

struct CPixel {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The surface above (u, v) of the disc: right is +x, up is -z, the pole faces the viewer.
CPixel Shade(const CEarthModel& earth, double u, double v)
{
    CSurfacePoint point;
    point.m_position[0] = float(u);
    point.m_position[1] = float(std::sqrt(std::max(0.0, 1.0 - u * u - v * v)));
    point.m_position[2] = float(-v);
    earth.ComputeSurface(point);
    // Light from the upper left and the viewer's side, as a low sun.
    const double light = std::clamp(0.35 + 0.65 * (0.8 * point.m_position[1] - 0.35 * u + 0.45 * v), 0.25, 1.0);
    return {std::uint8_t(point.m_color.Red() * light), std::uint8_t(point.m_color.Green() * light),
            std::uint8_t(point.m_color.Blue() * light)};
}

}  // namespace

int main()
{
    SetRandomSeed(1998);
    CEarthModel earth;
    earth.Prepare();
    std::vector<CPixel> pixels(kWidth * kHeight);
    COctreeQuantizer quantizer(kColors - 1, 8);  // black comes first, for the background
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double u = (x + 0.5 - kWidth / 2.0) / kRadius, v = (kHeight / 2.0 - y - 0.5) / kRadius;
            if (u * u + v * v >= 1.0)
                continue;
            CPixel& p = pixels[y * kWidth + x];
            p = Shade(earth, u, v);
            quantizer.AddColor(p.red, p.green, p.blue);
        }
    std::vector<CPaletteEntry> palette = quantizer.Palette();
    palette.insert(palette.begin(), CPaletteEntry{});
    palette.resize(kColors);
    CPaletteMatcher matcher(palette);
    std::printf("// The polar view's picture, made by MakePolarBitmap.cpp; do not edit.\n");
    std::printf("#include \"res/PolarBitmapData.h\"\n\n");
    std::printf("const std::uint32_t kPolarPalette[kPolarColors] = {\n");
    for (int i = 0; i < kColors; ++i)
        std::printf("    0x%06X,%s", unsigned(palette[i].red) << 16 | unsigned(palette[i].green) << 8 | palette[i].blue,
                    i % 4 == 3 ? "\n" : "");
    std::printf("};\n\n// One hexadecimal digit per pixel, top row first.\nconst char* const kPolarRows[kPolarHeight] = {\n");
    for (int y = 0; y < kHeight; ++y) {
        std::printf("    \"");
        for (int x = 0; x < kWidth; ++x) {
            const CPixel& p = pixels[y * kWidth + x];
            const bool inside = p.red || p.green || p.blue;
            std::printf("%X", inside ? unsigned(matcher.Nearest(p.red, p.green, p.blue)) : 0u);
        }
        std::printf("\",\n");
    }
    std::printf("};\n");
    return 0;
}
