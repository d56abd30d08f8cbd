#pragma once

#include <cstddef>
#include <cstdint>

#include "image/BitmapFormat.h"

class CImageBuffer;

// Decodes 8- and 4-bit run-length data into a black picture of the format's
// size. A stream that ends early (no end-of-bitmap code) leaves the rest
// black; a run or a position jump that reaches outside the picture means the
// data is damaged, and the decoder stops before writing outside it.
class CRleDecoder {
public:
    CRleDecoder(const CBitmapFormat& format, CImageBuffer& image);

    // False when the data is damaged; the picture then holds what came before.
    bool Decode();

private:
    enum class Step { kGoOn, kEnd, kDamaged };
    Step Escape(std::uint8_t code);
    Step Run(int count, std::uint8_t value);
    Step Literal(int count);
    bool Fits(int count) const { return m_nY < m_nHeight && count <= m_nWidth - m_nX; }
    void Put(unsigned index);

    const CBitmapFormat& m_format;
    CImageBuffer& m_image;
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos;
    int m_nWidth, m_nHeight;
    int m_nX, m_nY;
    bool m_bFourBit;
};
