#include "image/AlphaLayer.h"

#include <algorithm>
#include <new>

#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "image/PngCodec.h"

void CAlphaLayer::Separate(const std::uint8_t black[3], const std::uint8_t white[3], std::uint8_t out[4])
{
    // Each channel gives an opacity; the largest one is the element's, as a
    // channel whose colour is near the background's understates it.
    int alpha = 0;
    for (int c = 0; c < 3; ++c)
        alpha = std::max(alpha, 255 - (int(white[c]) - int(black[c])));
    alpha = std::clamp(alpha, 0, 255);
    for (int c = 0; c < 3; ++c)
        out[c] = alpha == 0 ? 0 : std::uint8_t(std::min(255, (int(black[c]) * 255 + alpha / 2) / alpha));
    out[3] = std::uint8_t(alpha);
}

bool CAlphaLayer::FromBlackWhite(const CImageBuffer& overBlack, const CImageBuffer& overWhite)
{
    m_rgba.clear();
    m_nWidth = m_nHeight = 0;
    const int width = overBlack.Width(), height = overBlack.Height();
    if (overBlack.IsEmpty() || overWhite.IsEmpty() || overWhite.Width() != width || overWhite.Height() != height)
        return false;
    try {
        m_rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::uint8_t* out = m_rgba.data();
    for (int y = height - 1; y >= 0; --y) {  // buffer rows are bottom-up
        const std::uint8_t* b = overBlack.Row(y);
        const std::uint8_t* w = overWhite.Row(y);
        for (int x = 0; x < width; ++x, b += 3, w += 3, out += 4) {
            // The buffer holds blue, green, red; the layer red, green, blue.
            const std::uint8_t black[3] = {b[2], b[1], b[0]}, white[3] = {w[2], w[1], w[0]};
            Separate(black, white, out);
        }
    }
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

bool CAlphaLayer::SavePng(const std::string& path, std::string* reason) const
{
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (CPngCodec::EncodeRgba(m_nWidth, m_nHeight, m_rgba, bytes, why))
        return CAtomicFileWriter::SaveFile(path, bytes, reason);
    if (reason)
        *reason = why;
    return false;
}
