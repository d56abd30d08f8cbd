#include "image/BitmapFormat.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "image/CheckedSize.h"
#include "image/ImageBuffer.h"

namespace {

// Compression field values. With the 64-byte two-part header, 3 and 4 name
// Huffman and 24-bit run-length coding instead of bit fields and JPEG.
constexpr std::uint32_t kCompressNone = 0, kCompressRle8 = 1, kCompressRle4 = 2, kCompressBitFields = 3,
                        kCompressAlphaBitFields = 6;
constexpr std::uint32_t kCoreHeaderSize = 12, kShortTwoPartHeaderSize = 16, kTwoPartHeaderSize = 64;

// A picture that claims many more pixels than its data could describe is a
// damaged or hostile file, not a picture worth gigabytes of black: past
// 256 x 256 pixels, each byte of data may stand for at most this many pixels
// (a full RLE8 run carries about 128).
constexpr std::uint64_t kFreePixels = std::uint64_t(1) << 16;
constexpr std::uint64_t kMaxPixelsPerDataByte = 512;

// The longest run-length stream worth reading: a run of one for every pixel
// (two bytes each, the least compact coding any writer uses), room in each
// row for the padding pixels writers add past the width and the end of line,
// and the end-of-bitmap code. What a stream holds beyond it is never drawn.
constexpr std::uint64_t kRleBytesPerPixel = 2, kRleBytesPerRow = 32, kRleEndBytes = 2;

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] | (std::uint32_t(b[at + 1]) << 8);
}

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

std::uint64_t PixelCount(const CBitmapFormat& format)
{
    return std::uint64_t(format.Width()) * std::uint64_t(format.Height());
}

bool IsKnownHeaderSize(std::uint32_t size)
{
    for (std::uint32_t known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
        if (size == known)
            return true;
    return false;
}

bool IsKnownBitCount(int bits)
{
    for (int known : {1, 2, 4, 8, 16, 24, 32, 64})
        if (bits == known)
            return true;
    return false;
}

}  // namespace

BmpReadResult CBitmapFormat::Parse(std::span<const std::uint8_t> dib, CBitmapFormat& format)
{
    CBitmapFormat f;
    BmpReadResult result = ParseHead(dib, dib.size(), f);
    if (result == BmpReadResult::kOk)
        result = f.SetData(dib.subspan(std::size_t(f.DataOffset())));
    if (result == BmpReadResult::kOk)
        format = f;
    return result;
}

BmpReadResult CBitmapFormat::ParseHead(std::span<const std::uint8_t> head, std::uint64_t dibSize,
                                       CBitmapFormat& format)
{
    CBitmapFormat f;
    std::uint32_t tableStart = 0;
    std::uint64_t colorCount = 0;
    unsigned entrySize = 0;
    BmpReadResult result = f.ReadHeader(head, tableStart, colorCount, entrySize);
    if (result != BmpReadResult::kOk)
        return result;

    // Sizes below are at most 2^32 * 4 + 2^32, far from overflowing 64 bits.
    const std::uint64_t tableEnd = tableStart + colorCount * entrySize;
    const std::uint64_t entries = std::min<std::uint64_t>(colorCount, f.m_palette.size());
    if (tableStart > dibSize || tableEnd > dibSize || tableStart + entries * entrySize > head.size())
        return BmpReadResult::kRefused;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = head.data() + tableStart + i * entrySize;
        f.m_palette[i] = entry[0] | (entry[1] << 8) | (std::uint32_t(entry[2]) << 16);
    }
    f.m_nDataOffset = tableEnd;

    if (PixelCount(f) > std::uint64_t(CImageBuffer::kMaxPixels))
        return BmpReadResult::kOutOfMemory;
    format = f;
    return BmpReadResult::kOk;
}

std::uint64_t CBitmapFormat::DataBound() const
{
    const std::uint64_t pixels = PixelCount(*this);
    if (m_coding == Coding::kRle8 || m_coding == Coding::kRle4)
        return kRleBytesPerPixel * pixels + kRleBytesPerRow * std::uint64_t(m_nHeight) + kRleEndBytes;
    std::uint32_t stride = 0;
    RowStride(m_nWidth, m_nBitCount, stride);  // fits: ParseHead bounded the picture
    return std::uint64_t(stride) * std::uint64_t(m_nHeight);
}

BmpReadResult CBitmapFormat::SetData(std::span<const std::uint8_t> data)
{
    m_data = data.first(std::size_t(std::min<std::uint64_t>(data.size(), DataBound())));
    return CheckDataSize(m_data.size());
}

BmpReadResult CBitmapFormat::CheckDataSize(std::uint64_t size) const
{
    const std::uint64_t pixels = PixelCount(*this);
    if (pixels > kFreePixels && pixels / kMaxPixelsPerDataByte > size)
        return BmpReadResult::kRefused;
    return BmpReadResult::kOk;
}

BmpReadResult CBitmapFormat::ReadHeader(std::span<const std::uint8_t> dib, std::uint32_t& tableStart,
                                        std::uint64_t& colorCount, unsigned& entrySize)
{
    if (dib.size() < 4)
        return BmpReadResult::kRefused;
    const std::uint32_t headerSize = Le32(dib, 0);
    if (!IsKnownHeaderSize(headerSize) || dib.size() < headerSize)
        return BmpReadResult::kRefused;

    std::int64_t width, height;
    std::uint32_t compression = kCompressNone, colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        width = Le16(dib, 4);
        height = Le16(dib, 6);
        m_nBitCount = int(Le16(dib, 10));
    } else {
        width = std::int32_t(Le32(dib, 4));
        height = std::int32_t(Le32(dib, 8));
        m_nBitCount = int(Le16(dib, 14));
        if (headerSize > kShortTwoPartHeaderSize) {
            compression = Le32(dib, 16);
            colorsUsed = Le32(dib, 32);
        }
    }
    if (!IsKnownBitCount(m_nBitCount) || width <= 0 || height == 0 || height == INT32_MIN)
        return BmpReadResult::kRefused;
    m_bTopDown = height < 0;
    m_nWidth = int(width);
    m_nHeight = int(m_bTopDown ? -height : height);

    tableStart = headerSize;
    BmpReadResult result = ReadCompression(dib, headerSize, compression, tableStart);
    if (result != BmpReadResult::kOk)
        return result;

    // The core header's table has three-byte entries; the two-part headers
    // carry no colours-used count, so their tables are always full.
    entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
    if (colorsUsed != 0)
        colorCount = colorsUsed;
    else
        colorCount = m_nBitCount <= 8 ? std::uint64_t(1) << m_nBitCount : 0;
    return BmpReadResult::kOk;
}

BmpReadResult CBitmapFormat::ReadCompression(std::span<const std::uint8_t> dib, std::uint32_t headerSize,
                                             std::uint32_t compression, std::uint32_t& tableStart)
{
    switch (compression) {
    case kCompressNone:
        if (m_nBitCount == 16) {
            m_coding = Coding::kBitFields;
            m_masks = {0x7C00, 0x03E0, 0x001F};
        }
        return BmpReadResult::kOk;
    case kCompressRle8:
    case kCompressRle4:
        // Run-length data has no top-down form.
        if (m_bTopDown || m_nBitCount != (compression == kCompressRle8 ? 8 : 4))
            return BmpReadResult::kRefused;
        m_coding = compression == kCompressRle8 ? Coding::kRle8 : Coding::kRle4;
        return BmpReadResult::kOk;
    case kCompressBitFields:
    case kCompressAlphaBitFields:
        if (headerSize == kTwoPartHeaderSize || (m_nBitCount != 16 && m_nBitCount != 32))
            return BmpReadResult::kRefused;
        // The later headers hold the masks; after a 40-byte header they
        // follow it, the alpha mask too when the compression names one.
        if (headerSize == kBitmapInfoHeaderSize)
            tableStart += compression == kCompressBitFields ? 12 : 16;
        if (tableStart > dib.size() || !ReadMasks(dib, kBitmapInfoHeaderSize))
            return BmpReadResult::kRefused;
        m_coding = Coding::kBitFields;
        return BmpReadResult::kOk;
    default:  // JPEG, PNG, Huffman, 24-bit run-length and anything unknown
        return BmpReadResult::kRefused;
    }
}

bool CBitmapFormat::ReadMasks(std::span<const std::uint8_t> dib, std::uint32_t at)
{
    for (int i = 0; i < 3; ++i)
        m_masks[i] = Le32(dib, at + 4 * i);
    return MasksFit();
}

bool CBitmapFormat::MasksFit() const
{
    const std::uint64_t pixelBits = m_nBitCount == 32 ? 0xFFFFFFFFull : (1ull << m_nBitCount) - 1;
    std::uint32_t seen = 0;
    for (std::uint32_t mask : m_masks) {
        if (mask == 0 || (mask & ~pixelBits) != 0 || (mask & seen) != 0)
            return false;
        // Contiguous: the mask shifted down to its lowest bit is 2^n - 1.
        std::uint32_t low = mask >> std::countr_zero(mask);
        if ((low & (low + 1)) != 0)
            return false;
        seen |= mask;
    }
    return true;
}
