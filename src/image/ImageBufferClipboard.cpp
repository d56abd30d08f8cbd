// The packed 24-bit block that CImageBuffer hands to the clipboard.
#include <cstring>
#include <new>

#include "image/ImageBuffer.h"

std::vector<std::uint8_t> CImageBuffer::CopyToGlobalDIB(CPixelRect& rect) const
{
    ClipRect(rect);
    const int w = rect.Width(), h = rect.Height();
    if (IsEmpty() || w <= 0 || h <= 0)
        return {};
    // The rows of a rectangle of the picture are never longer than the
    // picture's own, so these sizes cannot overflow.
    const std::size_t stride = std::size_t(w * 24 + 31) / 32 * 4;
    std::vector<std::uint8_t> block;
    try {
        block.assign(kBitmapInfoHeaderSize + stride * std::size_t(h) + 4, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    BitmapInfoHeader header;
    FillBitmapInfoHeader(header, w, h, 24, 0);
    StoreBitmapInfoHeader(header, block.data());
    std::uint8_t* out = block.data() + kBitmapInfoHeaderSize;
    for (int y = rect.top; y < rect.bottom; ++y, out += stride)
        std::memcpy(out, Row(y) + 3 * std::size_t(rect.left), 3 * std::size_t(w));
    return block;
}
