/*
 * Expands the pixel data of a parsed bitmap into three bytes per pixel, blue first. Decode makes
 * the picture and then picks a path by coding: run-length data goes to CRleDecoder through a byte
 * window, while plain and bit-field rows go to DecodeBand as one band starting at row 0. A caller
 * that holds only some of the rows can enter at DecodeBand with a picture already made. Both row
 * paths share ForEachRow, which finds a row's bytes and its place in the picture, so the pixel
 * loops only have to cap their own width.
 */
#include "image/BitmapDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "image/ByteWindow.h"
#include "image/CheckedSize.h"
#include "image/ImageBuffer.h"
#include "image/RleDecoder.h"

namespace {

// Writes the low three bytes, lowest first, the order in which ParseHead packed them from the
// colour table: 0x00112233 is stored as 33, 22, 11. The top byte is dropped.
void StorePacked(std::uint8_t* out, std::uint32_t packed)
{
    out[0] = std::uint8_t(packed);
    out[1] = std::uint8_t(packed >> 8);
    out[2] = std::uint8_t(packed >> 16);
}

// One bit-field channel: the value under the mask, scaled to 0..255 with
// rounding, as the channel's full range maps onto a byte.
class CChannel {
public:
    // The mask must not be zero, as the shift would then be 32; MasksFit refuses such a mask while
    // the headers are parsed. m_nShift must stay declared before m_nMax, which is initialised from
    // it.
    explicit CChannel(std::uint32_t mask)
        : m_nShift(std::countr_zero(mask)), m_nMax(std::uint64_t(mask >> m_nShift))
    {
        // Up to 16 bits the results are worked out once, in a table of at most 65536 bytes. A full
        // 32-bit mask would need gigabytes, so wider channels are scaled pixel by pixel.
        if (m_nMax < 65536) {
            m_table.resize(std::size_t(m_nMax) + 1);
            for (std::uint64_t v = 0; v <= m_nMax; ++v)
                m_table[std::size_t(v)] = Scale(v);
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        std::uint64_t v = (pixel >> m_nShift) & m_nMax;
        return m_table.empty() ? Scale(v) : m_table[std::size_t(v)];
    }

private:
    // Adding half the divisor rounds to nearest: mask 0x7C00 has a maximum of 31, so 16 gives
    // (8160 + 31) / 62 = 132 and 31 gives 255. The 64-bit operands keep v * 510 from overflowing
    // under wide masks.
    std::uint8_t Scale(std::uint64_t v) const { return std::uint8_t((v * 510 + m_nMax) / (2 * m_nMax)); }

    int m_nShift;
    std::uint64_t m_nMax;
    std::vector<std::uint8_t> m_table;
};

}  // namespace

BmpReadResult CBitmapDecoder::Decode(CImageBuffer& image) const
{
    if (!image.Create(m_format.Width(), m_format.Height()))
        return BmpReadResult::kOutOfMemory;
    switch (m_format.GetCoding()) {
    case CBitmapFormat::Coding::kRows:
    case CBitmapFormat::Coding::kBitFields:
        DecodeBand(image, 0, m_format.Data());
        return BmpReadResult::kOk;
    case CBitmapFormat::Coding::kRle8:
    case CBitmapFormat::Coding::kRle4: {
        CByteWindow stream(m_format.Data());
        CRleDecoder(m_format, image, stream).Decode();
        return BmpReadResult::kOk;
    }
    }
    return BmpReadResult::kRefused;
}

bool CBitmapDecoder::IsRowCoded(const CBitmapFormat& format)
{
    return format.GetCoding() == CBitmapFormat::Coding::kRows ||
           format.GetCoding() == CBitmapFormat::Coding::kBitFields;
}

void CBitmapDecoder::DecodeBand(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const
{
    if (m_format.GetCoding() == CBitmapFormat::Coding::kBitFields)
        DecodeBitFieldRows(image, firstRow, data);
    else
        DecodeRows(image, firstRow, data);
}

// Calls decode(in, available, out) for every source row of data in file
// order, data starting at file row firstRow, with the bytes of that row the
// data holds (the last rows of a truncated file get fewer, then none) and
// the buffer row it belongs to.
template <class RowDecoder>
static void ForEachRow(const CBitmapFormat& format, CImageBuffer& image, int firstRow,
                       std::span<const std::uint8_t> data, RowDecoder decode)
{
    std::uint32_t stride = 0;
    RowStride(format.Width(), format.BitCount(), stride);  // fits: Parse bounded the width
    for (int row = firstRow; row < format.Height(); ++row) {
        // Offsets count from the start of data, not of the picture: with firstRow 100 and a stride
        // of 12, row 102 starts at byte 24.
        const std::uint64_t start = std::uint64_t(row - firstRow) * stride;
        if (start >= data.size())
            return;
        const std::size_t available = std::min<std::uint64_t>(stride, data.size() - start);
        // Bottom-up files map straight across, while a top-down file of height 10 puts its row 0
        // in buffer row 9.
        const int y = format.TopDown() ? format.Height() - 1 - row : row;
        decode(data.data() + start, available, image.Row(y));
    }
}

void CBitmapDecoder::DecodeRows(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const
{
    ForEachRow(m_format, image, firstRow, data,
               [this](const std::uint8_t* in, std::size_t available, std::uint8_t* out) {
                   DecodeRow(in, available, out);
               });
}

void CBitmapDecoder::DecodeRow(const std::uint8_t* in, std::size_t available, std::uint8_t* out) const
{
    const std::size_t width = std::size_t(m_format.Width());
    switch (m_format.BitCount()) {
    case 24:
        // Both limits matter. A row of 3 pixels is padded to 12 bytes, room for 4, and the width
        // stops the extra one; a row cut off after 8 bytes yields 2 whole pixels and its partial
        // third is not drawn.
        std::memcpy(out, in, std::min(available / 3, width) * 3);
        break;
    case 32:
        for (std::size_t x = 0, n = std::min(available / 4, width); x < n; ++x)
            std::memcpy(out + 3 * x, in + 4 * x, 3);
        break;
    case 64:  // sixteen-bit linear channels: not read, the picture stays black
        break;
    default:
        DecodeIndexedRow(in, available, out);
        break;
    }
}

void CBitmapDecoder::DecodeIndexedRow(const std::uint8_t* in, std::size_t available, std::uint8_t* out) const
{
    const auto& palette = m_format.Palette();
    const int bits = m_format.BitCount();
    // bits is 1, 2, 4 or 8 here: ReadCompression turns uncompressed 16-bit data into bit fields,
    // and 16 would make perByte zero, which the loop below divides by.
    const int perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    const std::size_t width = std::size_t(m_format.Width());
    const std::size_t pixels = std::min(width, available * std::size_t(perByte));
    if (bits == 8) {
        for (std::size_t x = 0; x < pixels; ++x)
            StorePacked(out + 3 * x, palette[in[x]]);
        return;
    }
    for (std::size_t x = 0; x < pixels; ++x) {
        // The most significant bits hold the leftmost pixel.
        const int shift = 8 - bits * (1 + int(x % perByte));
        // At 1 bit per pixel, x = 10 lies in byte 1 with a shift of 8 - 1 * (1 + 2) = 5; the mask
        // then removes the pixels to its left.
        const unsigned index = (in[x / perByte] >> shift) & indexMask;
        StorePacked(out + 3 * x, palette[index]);
    }
}

void CBitmapDecoder::DecodeBitFieldRows(CImageBuffer& image, int firstRow, std::span<const std::uint8_t> data) const
{
    const CChannel red(m_format.Masks()[0]), green(m_format.Masks()[1]), blue(m_format.Masks()[2]);
    const std::size_t bytesPerPixel = std::size_t(m_format.BitCount()) / 8;
    const std::size_t width = std::size_t(m_format.Width());
    ForEachRow(m_format, image, firstRow, data, [&](const std::uint8_t* in, std::size_t available, std::uint8_t* out) {
        for (std::size_t x = 0, n = std::min(available / bytesPerPixel, width); x < n; ++x, in += bytesPerPixel) {
            std::uint32_t pixel = in[0] | (in[1] << 8);
            // A 16-bit pixel has no bytes 2 and 3; reading them would pick up the next pixel or
            // run past the end of the row.
            if (bytesPerPixel == 4)
                pixel |= (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[3]) << 24);
            out[3 * x] = blue(pixel);
            out[3 * x + 1] = green(pixel);
            out[3 * x + 2] = red(pixel);
        }
    });
}
