// Bitmap file output of CImageBuffer.
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "image/AtomicFileWriter.h"
#include "image/CheckedSize.h"
#include "image/ImageBuffer.h"
#include "image/OctreeQuantizer.h"
#include "image/PaletteMatcher.h"

namespace {

const char* const kEmpty = "the picture is empty";
const char* const kTooLarge = "the picture is too large for a bitmap file";
const char* const kNoMemory = "Out of memory.";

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

bool Refuse(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

// Writes the parts as the file at path; on failure reason says why.
bool WriteBitmapFile(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                     std::string* reason)
{
    CAtomicFileWriter file(path);
    return file.Save(parts) || Refuse(reason, file.Error().c_str());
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

bool CImageBuffer::SaveBmp24(const std::string& path, std::string* reason) const
{
    if (IsEmpty())
        return Refuse(reason, kEmpty);
    const std::size_t dataSize = ByteCount();
    const std::uint32_t dataOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;
    if (dataSize > UINT32_MAX - dataOffset)
        return Refuse(reason, kTooLarge);

    std::uint8_t headers[kBitmapFileHeaderSize + kBitmapInfoHeaderSize];
    StoreFileHeader(headers, dataOffset + std::uint32_t(dataSize), dataOffset);
    BitmapInfoHeader info = m_header;
    info.imageSize = std::uint32_t(dataSize);
    StoreBitmapInfoHeader(info, headers + kBitmapFileHeaderSize);

    return WriteBitmapFile(path, {headers, {m_pPixels, dataSize}}, reason);
}

// Rows y0 to y1 - 1 of the picture as 8-bit rows, each pixel the index of
// its nearest palette colour.
static void MapRows(const CImageBuffer& image, const std::vector<CPaletteEntry>& palette, std::uint32_t stride,
                    int y0, int y1, std::uint8_t* rows)
{
    CPaletteMatcher matcher(palette);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* in = image.Row(y);
        std::uint8_t* out = rows + std::size_t(y) * stride;
        for (int x = 0; x < image.Width(); ++x, in += 3)
            out[x] = matcher.Nearest(in[2], in[1], in[0]);
    }
}

// The 8-bit rows of the whole picture, zero padded; false when the memory
// cannot be had. Bands of rows go to all cores, each with its own matcher;
// the answer of a pixel does not depend on which band it is in.
static bool MapToPalette(const CImageBuffer& image, const std::vector<CPaletteEntry>& palette, std::uint32_t stride,
                         std::vector<std::uint8_t>& rows)
{
    try {
        rows.assign(std::size_t(stride) * std::size_t(image.Height()), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int bands = image.Height() < 64 || std::int64_t(image.Width()) * image.Height() < (1 << 18)
                          ? 1
                          : int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::thread> workers;
    for (int band = 1; band < bands; ++band) {
        // In 64 bits: a picture may be tall enough for height x band to pass an int.
        const int y0 = int(std::int64_t(image.Height()) * band / bands);
        const int y1 = int(std::int64_t(image.Height()) * (band + 1) / bands);
        try {
            workers.emplace_back(MapRows, std::cref(image), std::cref(palette), stride, y0, y1, rows.data());
        } catch (const std::system_error&) {
            MapRows(image, palette, stride, y0, y1, rows.data());  // no thread to be had: do it here
        }
    }
    MapRows(image, palette, stride, 0, image.Height() / bands, rows.data());
    for (std::thread& worker : workers)
        worker.join();
    return true;
}

bool CImageBuffer::SaveBmp8(const std::string& path, std::string* reason) const
{
    std::vector<CPaletteEntry> palette;
    if (IsEmpty())
        return Refuse(reason, kEmpty);
    if (!BuildOctreePalette(*this, 256, 8, palette))
        return Refuse(reason, kNoMemory);
    std::uint32_t stride = 0;
    std::size_t dataSize = 0;
    const std::uint32_t n = std::uint32_t(palette.size());
    const std::uint32_t dataOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4 * n;
    if (!RowStride(m_nWidth, 8, stride) || !CheckedMul(stride, std::size_t(m_nHeight), dataSize) ||
        dataSize > UINT32_MAX - dataOffset)
        return Refuse(reason, kTooLarge);
    std::vector<std::uint8_t> rows;
    if (!MapToPalette(*this, palette, stride, rows))
        return Refuse(reason, kNoMemory);

    std::vector<std::uint8_t> headers(dataOffset, 0);
    StoreFileHeader(headers.data(), dataOffset + std::uint32_t(dataSize), dataOffset);
    BitmapInfoHeader info;
    FillBitmapInfoHeader(info, m_nWidth, m_nHeight, 8, int(n));
    info.imageSize = std::uint32_t(dataSize);
    StoreBitmapInfoHeader(info, headers.data() + kBitmapFileHeaderSize);
    std::uint8_t* table = headers.data() + kBitmapFileHeaderSize + kBitmapInfoHeaderSize;
    for (const CPaletteEntry& e : palette) {
        *table++ = e.blue;
        *table++ = e.green;
        *table++ = e.red;
        *table++ = 0;
    }

    return WriteBitmapFile(path, {headers, rows}, reason);
}
