/*
 * Recovers colour and opacity by comparing a render over black with one over white. FromBlackWhite
 * has to succeed first and stores only pointers; Row then works out one row on demand, calling
 * Separate for each pixel. Rgba and SavePng both get their pixels from Row.
 */
#include "image/AlphaLayer.h"

#include <algorithm>

#include "image/ImageBuffer.h"
#include "image/PngCodec.h"

void CAlphaLayer::Separate(const std::uint8_t black[3], const std::uint8_t white[3], std::uint8_t out[4])
{
    // Each channel gives an opacity; the largest one is the element's, as a
    // channel whose colour is near the background's understates it.
    int alpha = 0;
    // A channel of 100 over black and 227 over white gives 255 - 127 = 128.
    for (int c = 0; c < 3; ++c)
        alpha = std::max(alpha, 255 - (int(white[c]) - int(black[c])));
    // A channel darker over white than over black would give more than 255.
    alpha = std::clamp(alpha, 0, 255);
    // Opacity 0 has no colour to recover and would divide by zero, so it gives 0. Adding alpha / 2
    // rounds to nearest: black 100 at alpha 128 gives 25564 / 128 = 199.
    for (int c = 0; c < 3; ++c)
        out[c] = alpha == 0 ? 0 : std::uint8_t(std::min(255, (int(black[c]) * 255 + alpha / 2) / alpha));
    out[3] = std::uint8_t(alpha);
}

bool CAlphaLayer::FromBlackWhite(const CImageBuffer& overBlack, const CImageBuffer& overWhite)
{
    m_pOverBlack = m_pOverWhite = nullptr;
    m_nWidth = m_nHeight = 0;
    const int width = overBlack.Width(), height = overBlack.Height();
    if (overBlack.IsEmpty() || overWhite.IsEmpty() || overWhite.Width() != width || overWhite.Height() != height)
        return false;
    m_pOverBlack = &overBlack;
    m_pOverWhite = &overWhite;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CAlphaLayer::Row(int y, std::uint8_t* out) const
{
    const int row = m_nHeight - 1 - y;  // buffer rows are bottom-up
    const std::uint8_t* b = m_pOverBlack->Row(row);
    const std::uint8_t* w = m_pOverWhite->Row(row);
    for (int x = 0; x < m_nWidth; ++x, b += 3, w += 3, out += 4) {
        // The buffer holds blue, green, red; the layer red, green, blue.
        const std::uint8_t black[3] = {b[2], b[1], b[0]}, white[3] = {w[2], w[1], w[0]};
        Separate(black, white, out);
    }
}

std::vector<std::uint8_t> CAlphaLayer::Rgba() const
{
    const std::size_t rowBytes = std::size_t(m_nWidth) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * std::size_t(m_nHeight));
    for (int y = 0; y < m_nHeight; ++y)
        Row(y, rgba.data() + std::size_t(y) * rowBytes);
    return rgba;
}

bool CAlphaLayer::SavePng(const std::string& path, std::string* reason) const
{
    CPngCodec::Rows layer;
    layer.width = m_nWidth;
    layer.height = m_nHeight;
    layer.alpha = true;
    // No finished row exists to point at, so each is worked out into scratch and that pointer is
    // returned.
    layer.row = [this](int y, std::uint8_t* scratch) {
        Row(y, scratch);
        return static_cast<const std::uint8_t*>(scratch);
    };
    return CPngCodec::Save(layer, path, reason);
}
