#pragma once

#include <cstddef>
#include <cstdint>

#include "image/BitmapFormat.h"

class CByteWindow;
class CImageBuffer;

// Decodes 8- and 4-bit run-length data into a black picture of the format's
// size. A stream that ends early (no end-of-bitmap code) leaves the rest
// black. Runs, literal runs and jumps are clipped at the end of the row and
// at the top of the picture: the pixels past them are dropped and decoding
// goes on, since common writers pad every row past the picture's width.
// The stream is taken from a window, which needs room for 258 bytes: the
// longest code, a literal run of 255 pixels with its padding.
class CRleDecoder {
public:
    static constexpr std::size_t kLongestCode = 258;

    // stream holds the run-length data; format.Data() is not looked at.
    CRleDecoder(const CBitmapFormat& format, CImageBuffer& image, CByteWindow& stream);

    void Decode();

private:
    // Each step returns false once the stream has ended.
    bool Escape(std::uint8_t code);
    bool Jump();
    void Run(int count, std::uint8_t value);
    bool Literal(int count);
    // Pixels of a run of count that still lie in the current row.
    int InRow(int count) const { return count < m_nWidth - m_nX ? count : m_nWidth - m_nX; }
    void Advance(int count) { m_nX += InRow(count); }
    void Put(int x, unsigned index);

    const CBitmapFormat& m_format;
    CImageBuffer& m_image;
    CByteWindow& m_stream;
    int m_nWidth, m_nHeight;
    int m_nX, m_nY;  // 0..m_nWidth and 0..m_nHeight: the end of a row or the top clip what follows
    bool m_bFourBit;
};
