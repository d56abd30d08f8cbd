// Bitmap file input and output of CImageBuffer.
#include <cstring>

#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"

namespace {

void Store16(std::uint8_t* out, std::uint32_t v)
{
    out[0] = std::uint8_t(v);
    out[1] = std::uint8_t(v >> 8);
}

void Store32(std::uint8_t* out, std::uint32_t v)
{
    Store16(out, v);
    Store16(out + 2, v >> 16);
}

// The 14-byte file header: "BM", file size, two reserved words, data offset.
void StoreFileHeader(std::uint8_t* out, std::uint32_t fileSize, std::uint32_t dataOffset)
{
    out[0] = 'B';
    out[1] = 'M';
    Store32(out + 2, fileSize);
    Store32(out + 6, 0);
    Store32(out + 10, dataOffset);
}

}  // namespace

void StoreBitmapInfoHeader(const BitmapInfoHeader& h, std::uint8_t* out)
{
    Store32(out, h.size);
    Store32(out + 4, std::uint32_t(h.width));
    Store32(out + 8, std::uint32_t(h.height));
    Store16(out + 12, h.planes);
    Store16(out + 14, h.bitCount);
    Store32(out + 16, h.compression);
    Store32(out + 20, h.imageSize);
    Store32(out + 24, std::uint32_t(h.xPelsPerMeter));
    Store32(out + 28, std::uint32_t(h.yPelsPerMeter));
    Store32(out + 32, h.colorsUsed);
    Store32(out + 36, h.colorsImportant);
}

bool CImageBuffer::SaveBmp24(const std::string& path) const
{
    if (IsEmpty())
        return false;
    const std::size_t dataSize = ByteCount();
    const std::uint32_t dataOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;
    if (dataSize > UINT32_MAX - dataOffset)
        return false;

    std::uint8_t headers[kBitmapFileHeaderSize + kBitmapInfoHeaderSize];
    StoreFileHeader(headers, dataOffset + std::uint32_t(dataSize), dataOffset);
    BitmapInfoHeader info = m_header;
    info.imageSize = std::uint32_t(dataSize);
    StoreBitmapInfoHeader(info, headers + kBitmapFileHeaderSize);

    CAtomicFileWriter file(path);
    return file.Open() && file.Write(headers, sizeof headers) && file.Write(m_pPixels, dataSize) &&
           file.Commit();
}
