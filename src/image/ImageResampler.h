#pragma once

#include <cstdint>

#include "image/PixelRect.h"

class CImageBuffer;

// Enlarges a picture with a Lanczos-3 filter (pixman's separable
// convolution, edges padded), so that a design made at screen size can be
// made again at print size over the same pictures.
//
// The result is a window of the enlarged picture: source stretched to
// width x height, of which out gets the pixels of window (image coordinates,
// y from the top, inside 0, 0, width, height). Only the window's pixels are
// computed and held, so a pasted picture that reaches far past the picture it
// lands on costs no more than the part that lands. The rows are shared out
// among the cores; the result does not depend on how many there are.
class CImageResampler {
public:
    // False, with out empty, when the memory cannot be had or the window is
    // empty or not inside.
    static bool Resample(const CImageBuffer& source, int width, int height, const CPixelRect& window,
                         CImageBuffer& out);

    // The same for a picture pasted with a transparent colour key (a
    // COLORREF) and per-channel tolerance (red in bits 0-7, green 8-15, blue
    // 16-23): which pixels are left out is decided on the source and
    // enlarged by taking the nearest source pixel, so the filter cannot
    // smear the key colour into the picture or make holes of its own. Left
    // out pixels are the key colour exactly and no kept pixel is (one a step
    // away in blue takes its place), so out pasted with the key and a
    // tolerance of zero leaves out exactly those. Kept pixels are filtered
    // from the kept source pixels alone (weighted by coverage), so the key
    // colour does not darken or tint their edges either.
    static bool ResampleKeyed(const CImageBuffer& source, int width, int height, const CPixelRect& window,
                              std::uint32_t key, std::uint32_t tolerance, CImageBuffer& out);
};
