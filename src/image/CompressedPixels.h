#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/PixelRect.h"

class CImageBuffer;

// A rectangle of a picture's pixels kept deflated (zlib at its fastest
// level): a space picture is mostly black, so a 16384 x 16384 one of 768 MiB
// shrinks to a few MiB when sparse. The rows are packed (three bytes per
// pixel, no padding) and split into bands of rows, each its own stream, so
// that all cores share the work on a large rectangle. Nothing is held
// uncompressed on the way in or out: rows are read from and written into the
// picture itself.
class CCompressedPixels {
public:
    // Deflates rect (buffer rows) of image, clipped to it; false, holding
    // nothing, when no memory could be had. An empty rectangle holds nothing
    // and succeeds.
    bool Compress(const CImageBuffer& image, CPixelRect rect);
    bool Compress(const CImageBuffer& image);
    // Writes the pixels back into image with their bottom-left corner at
    // (left, bottom) in buffer rows; every held row and column must lie
    // inside. False when they do not fit or a stream is damaged.
    bool ExpandInto(CImageBuffer& image, int left, int bottom) const;
    // A new picture of the held size with the pixels; false when it cannot be made.
    bool Expand(CImageBuffer& image) const;
    void Clear();

    bool IsEmpty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The deflated bytes held.
    std::size_t Bytes() const;

private:
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<std::vector<std::uint8_t>> m_bands;
};
