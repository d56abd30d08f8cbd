#include "image/RleDecoder.h"

#include <algorithm>

#include "image/ImageBuffer.h"

CRleDecoder::CRleDecoder(const CBitmapFormat& format, CImageBuffer& image)
    : m_format(format),
      m_image(image),
      m_pData(format.Data().data()),
      m_nSize(format.Data().size()),
      m_nPos(0),
      m_nWidth(format.Width()),
      m_nHeight(format.Height()),
      m_nX(0),
      m_nY(0),
      m_bFourBit(format.GetCoding() == CBitmapFormat::Coding::kRle4)
{
}

bool CRleDecoder::Decode()
{
    while (m_nSize - m_nPos >= 2) {
        const std::uint8_t count = m_pData[m_nPos], value = m_pData[m_nPos + 1];
        m_nPos += 2;
        Step step = count > 0 ? Run(count, value) : Escape(value);
        if (step != Step::kGoOn)
            return step == Step::kEnd;
    }
    return true;
}

// The codes after a zero count: end of line, end of bitmap, a jump right and
// up, or a literal run of that many pixels.
CRleDecoder::Step CRleDecoder::Escape(std::uint8_t code)
{
    switch (code) {
    case 0:
        // Ends of line past the top are harmless; pixels after them are not.
        m_nX = 0;
        m_nY = std::min(m_nY + 1, m_nHeight);
        return Step::kGoOn;
    case 1:
        return Step::kEnd;
    case 2: {
        if (m_nSize - m_nPos < 2)
            return Step::kEnd;
        const int dx = m_pData[m_nPos], dy = m_pData[m_nPos + 1];
        m_nPos += 2;
        if (dx > m_nWidth - m_nX || dy > m_nHeight - m_nY)
            return Step::kDamaged;
        m_nX += dx;
        m_nY += dy;
        return Step::kGoOn;
    }
    default:
        return Literal(code);
    }
}

CRleDecoder::Step CRleDecoder::Run(int count, std::uint8_t value)
{
    if (!Fits(count))
        return Step::kDamaged;
    for (int i = 0; i < count; ++i)
        Put(m_bFourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    return Step::kGoOn;
}

CRleDecoder::Step CRleDecoder::Literal(int count)
{
    if (!Fits(count))
        return Step::kDamaged;
    const std::size_t bytes = m_bFourBit ? (std::size_t(count) + 1) / 2 : std::size_t(count);
    const std::size_t available = m_nSize - m_nPos;
    const std::uint8_t* in = m_pData + m_nPos;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = m_bFourBit ? std::size_t(i) / 2 : std::size_t(i);
        if (at >= available)
            return Step::kEnd;  // cut off inside the run
        Put(m_bFourBit ? (i % 2 == 0 ? in[at] >> 4 : in[at] & 0x0F) : in[at]);
    }
    // Literal runs are padded to a whole number of 16-bit words.
    const std::size_t padded = bytes + (bytes & 1);
    m_nPos = padded < available ? m_nPos + padded : m_nSize;
    return Step::kGoOn;
}

void CRleDecoder::Put(unsigned index)
{
    const std::uint32_t packed = m_format.Palette()[index];
    std::uint8_t* out = m_image.Row(m_nY) + 3 * m_nX;
    out[0] = std::uint8_t(packed);
    out[1] = std::uint8_t(packed >> 8);
    out[2] = std::uint8_t(packed >> 16);
    ++m_nX;
}
