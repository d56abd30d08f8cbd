#pragma once

#include <cstdint>

// Straight-alpha pixels laid over a background colour, rounded to the
// nearest value: the rule every reader of pictures with alpha follows, so
// that a picture opens the same whatever its file format.
class CAlphaComposite {
public:
    // One channel c of opacity a (0 to 255) over the background channel b.
    static unsigned Over(unsigned c, unsigned a, unsigned b)
    {
        return (c * a + b * (255 - a) + 127) / 255;
    }
    // width RGBA pixels over background (a COLORREF, 0x00BBGGRR) into width
    // blue-green-red pixels, as a CImageBuffer row holds them.
    static void Row(const std::uint8_t* rgba, int width, std::uint32_t background, std::uint8_t* bgr);
};
