/*
 * Blends each RGBA pixel over one background into blue-green-red order; red 200 at opacity 128
 * over 100 gives 38427 / 255 = 150.
 */
#include "image/AlphaComposite.h"

void CAlphaComposite::Row(const std::uint8_t* rgba, int width, std::uint32_t background, std::uint8_t* bgr)
{
    const unsigned r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
    for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
        bgr[0] = std::uint8_t(Over(rgba[2], rgba[3], b));
        bgr[1] = std::uint8_t(Over(rgba[1], rgba[3], g));
        bgr[2] = std::uint8_t(Over(rgba[0], rgba[3], r));
    }
}
