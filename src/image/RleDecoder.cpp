#include "image/RleDecoder.h"

#include <algorithm>

#include "image/ByteWindow.h"
#include "image/ImageBuffer.h"

CRleDecoder::CRleDecoder(const CBitmapFormat& format, CImageBuffer& image, CByteWindow& stream)
    : m_format(format),
      m_image(image),
      m_stream(stream),
      m_nWidth(format.Width()),
      m_nHeight(format.Height()),
      m_nX(0),
      m_nY(0),
      m_bFourBit(format.GetCoding() == CBitmapFormat::Coding::kRle4)
{
}

void CRleDecoder::Decode()
{
    // Past the top row nothing can be drawn any more: codes only move up.
    while (m_nY < m_nHeight) {
        const std::span<const std::uint8_t> code = m_stream.Peek(2);
        if (code.size() < 2)
            return;
        const std::uint8_t count = code[0], value = code[1];
        m_stream.Skip(2);
        if (count > 0)
            Run(count, value);
        else if (!Escape(value))
            return;
    }
}

// The codes after a zero count: end of line, end of bitmap, a jump right and
// up, or a literal run of that many pixels.
bool CRleDecoder::Escape(std::uint8_t code)
{
    switch (code) {
    case 0:
        m_nX = 0;
        ++m_nY;
        return true;
    case 1:
        return false;
    case 2:
        return Jump();
    default:
        return Literal(code);
    }
}

bool CRleDecoder::Jump()
{
    const std::span<const std::uint8_t> delta = m_stream.Peek(2);
    if (delta.size() < 2)
        return false;
    const int dx = delta[0], dy = delta[1];
    m_stream.Skip(2);
    Advance(dx);
    m_nY = std::min(m_nY + dy, m_nHeight);
    return true;
}

void CRleDecoder::Run(int count, std::uint8_t value)
{
    for (int i = 0, n = InRow(count); i < n; ++i)
        Put(m_nX + i, m_bFourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    Advance(count);
}

bool CRleDecoder::Literal(int count)
{
    const std::size_t bytes = m_bFourBit ? (std::size_t(count) + 1) / 2 : std::size_t(count);
    // Literal runs are padded to a whole number of 16-bit words.
    const std::span<const std::uint8_t> in = m_stream.Peek(bytes + (bytes & 1));
    for (int i = 0, n = InRow(count); i < n; ++i) {
        const std::size_t at = m_bFourBit ? std::size_t(i) / 2 : std::size_t(i);
        if (at >= in.size())
            return false;  // cut off inside the run
        Put(m_nX + i, m_bFourBit ? (i % 2 == 0 ? in[at] >> 4 : in[at] & 0x0F) : in[at]);
    }
    Advance(count);
    m_stream.Skip(in.size());
    return true;
}

void CRleDecoder::Put(int x, unsigned index)
{
    const std::uint32_t packed = m_format.Palette()[index];
    std::uint8_t* out = m_image.Row(m_nY) + 3 * x;
    out[0] = std::uint8_t(packed);
    out[1] = std::uint8_t(packed >> 8);
    out[2] = std::uint8_t(packed >> 16);
}
