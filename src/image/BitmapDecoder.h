#pragma once

#include "image/BitmapFormat.h"

class CImageBuffer;

// Turns the pixel data of a parsed bitmap into a 24-bit picture. Whatever the
// data holds, only the bytes of format.Data() are read and only the picture's
// own pixels are written. Pixels the data does not reach (a truncated file,
// skipped run-length pixels) stay black, as do pictures of 64 bits per pixel.
class CBitmapDecoder {
public:
    explicit CBitmapDecoder(const CBitmapFormat& format) : m_format(format) {}

    // Makes image a picture of the format's size and decodes into it.
    // kOutOfMemory when the picture cannot be made.
    BmpReadResult Decode(CImageBuffer& image) const;

    // Whether the data is rows of pixels (uncompressed or bit fields), which
    // DecodeBand can take a band at a time.
    static bool IsRowCoded(const CBitmapFormat& format);
    // Decodes data, the rows of a row-coded format from file row firstRow
    // on (the last band may end part way through a row), into image, which
    // is of the format's size; format.Data() is not looked at.
    void DecodeBand(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const;

private:
    void DecodeRows(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const;
    void DecodeRow(const std::uint8_t* in, std::size_t available, std::uint8_t* out) const;
    void DecodeIndexedRow(const std::uint8_t* in, std::size_t available, std::uint8_t* out) const;
    void DecodeBitFieldRows(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const;

    const CBitmapFormat& m_format;
};
