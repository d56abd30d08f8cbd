#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/BitmapReadResult.h"

// The layout of a packed bitmap (info header, optional bit-field masks, colour
// table, pixel data) as read from its headers, every size checked against the
// bytes at hand. Parse accepts the header variants that bitmaps are written
// with: the 12-byte core header, the 16- and 64-byte two-part headers and the
// 40-, 52-, 56-, 108- and 124-byte info headers.
class CBitmapFormat {
public:
    enum class Coding { kRows, kBitFields, kRle8, kRle4 };

    // The most bytes before the pixel data that parsing looks at: the longest
    // header, the masks after a 40-byte one and 256 colour table entries.
    static constexpr std::size_t kMaxHeadBytes = 124 + 16 + 256 * 4;

    // Reads the headers of dib, which starts at the info header. kRefused for
    // anything malformed or not taken, kOutOfMemory for a picture over
    // CImageBuffer::kMaxPixels. The spans in the result point into dib.
    static BmpReadResult Parse(std::span<const std::uint8_t> dib, CBitmapFormat& format);

    // The first step of Parse, for a block read in pieces: head is the start
    // of a block of dibSize bytes, all of it or at least kMaxHeadBytes. Reads
    // the headers and the colour table; SetData must follow.
    static BmpReadResult ParseHead(std::span<const std::uint8_t> head, std::uint64_t dibSize,
                                   CBitmapFormat& format);
    // Where the pixel data starts in the block, after the colour table.
    std::uint64_t DataOffset() const { return m_nDataOffset; }
    // The most pixel data decoding can use: every row for uncompressed data;
    // for run-length data, what even the least compact writer needs (see
    // RleStreamBound). Data beyond it is never looked at.
    std::uint64_t DataBound() const;
    // Takes the pixel data (the bytes from DataOffset on, or the first of
    // them), keeping at most DataBound() bytes. kRefused when the picture is
    // far larger than any data this short could describe.
    BmpReadResult SetData(std::span<const std::uint8_t> data);
    // The check of SetData for pixel data of size bytes (at most
    // DataBound()) that is read in pieces instead.
    BmpReadResult CheckDataSize(std::uint64_t size) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool TopDown() const { return m_bTopDown; }
    int BitCount() const { return m_nBitCount; }
    Coding GetCoding() const { return m_coding; }
    // Red, green and blue masks for kBitFields; each is non-empty, contiguous
    // and within the pixel, and no two overlap.
    const std::array<std::uint32_t, 3>& Masks() const { return m_masks; }
    // The colours of indices 0 to 255 as packed pixel values 0x00RRGGBB; an
    // index beyond the file's colour table is black.
    const std::array<std::uint32_t, 256>& Palette() const { return m_palette; }
    // Everything after the colour table: the pixel rows or the RLE stream.
    std::span<const std::uint8_t> Data() const { return m_data; }

private:
    BmpReadResult ReadHeader(std::span<const std::uint8_t> dib, std::uint32_t& tableStart,
                             std::uint64_t& colorCount, unsigned& entrySize);
    BmpReadResult ReadCompression(std::span<const std::uint8_t> dib, std::uint32_t headerSize,
                                  std::uint32_t compression, std::uint32_t& tableStart);
    bool ReadMasks(std::span<const std::uint8_t> dib, std::uint32_t at);
    bool MasksFit() const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bTopDown = false;
    int m_nBitCount = 0;
    Coding m_coding = Coding::kRows;
    std::array<std::uint32_t, 3> m_masks{};
    std::array<std::uint32_t, 256> m_palette{};
    std::uint64_t m_nDataOffset = 0;
    std::span<const std::uint8_t> m_data;
};
