#pragma once

#include <cstdlib>

#include "image/ImageBuffer.h"

// The contract every read must keep, whatever the bytes: the outcome matches
// the result, a refused read leaves the one-pixel picture it started from,
// and an accepted one holds a picture whose rows can be read to their ends.
inline void CheckRead(bool read, BmpReadResult outcome, const CImageBuffer& image)
{
    if (read != (outcome == BmpReadResult::kOk))
        std::abort();
    if (!read) {
        if (image.Width() != 1 || image.Height() != 1 || image.GetPixel(0, 0) != 0x123456)
            std::abort();
        return;
    }
    if (image.Width() <= 0 || image.Height() <= 0)
        std::abort();
    unsigned sum = 0;
    for (int y = 0; y < image.Height(); ++y)
        sum += image.Row(y)[0] + image.Row(y)[image.Stride() - 1];
    if (sum == 0xFFFFFFFFu)
        std::abort();
}

inline void MakeStartPicture(CImageBuffer& image)
{
    image.Create(1, 1);
    image.Fill(0x123456);
}
