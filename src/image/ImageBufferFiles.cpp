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

namespace {

// Rows of 8-bit output go to the file in bands of about this many bytes, so
// a large picture needs no second copy of itself in memory.
constexpr std::size_t kBandBytes = std::size_t(4) << 20;

// Rows y0 to y1 - 1 of the picture as 8-bit rows from out on, each pixel the
// index of its nearest palette colour.
void MapRows(const CImageBuffer& image, CPaletteMatcher& matcher, std::uint32_t stride, int y0, int y1,
             std::uint8_t* out)
{
    for (int y = y0; y < y1; ++y, out += stride) {
        const std::uint8_t* in = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, in += 3)
            out[x] = matcher.Nearest(in[2], in[1], in[0]);
    }
}

// Rows y0 to y1 - 1 into band, split over the matchers, one thread each;
// the answer of a pixel does not depend on which matcher finds it.
void MapBand(const CImageBuffer& image, std::vector<CPaletteMatcher>& matchers, std::uint32_t stride, int y0,
             int y1, std::uint8_t* band)
{
    const int parts = int(std::min<std::size_t>(matchers.size(), std::size_t(y1 - y0)));
    std::vector<std::thread> workers;
    for (int part = 1; part < parts; ++part) {
        const int from = y0 + (y1 - y0) * part / parts, to = y0 + (y1 - y0) * (part + 1) / parts;
        std::uint8_t* out = band + std::size_t(from - y0) * stride;
        try {
            workers.emplace_back(MapRows, std::cref(image), std::ref(matchers[std::size_t(part)]), stride, from,
                                 to, out);
        } catch (const std::system_error&) {
            MapRows(image, matchers[std::size_t(part)], stride, from, to, out);  // no thread to be had: do it here
        }
    }
    MapRows(image, matchers[0], stride, y0, y0 + (y1 - y0) / parts, band);
    for (std::thread& worker : workers)
        worker.join();
}

// The 8-bit rows of the whole picture, zero padded, into file a band at a
// time; false when the memory cannot be had (reason set) or the file fails.
bool WritePaletteRows(const CImageBuffer& image, const std::vector<CPaletteEntry>& palette, std::uint32_t stride,
                      CAtomicFileWriter& file, std::string* reason)
{
    const int threads = image.Height() < 64 || std::int64_t(image.Width()) * image.Height() < (1 << 18)
                            ? 1
                            : int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    const int bandRows = int(std::clamp<std::size_t>(kBandBytes / stride, 1, std::size_t(image.Height())));
    std::vector<CPaletteMatcher> matchers;
    std::vector<std::uint8_t> band;
    try {
        matchers.assign(std::size_t(threads), CPaletteMatcher(palette));
        band.assign(std::size_t(stride) * std::size_t(bandRows), 0);
    } catch (const std::bad_alloc&) {
        return Refuse(reason, kNoMemory);
    }
    for (int y0 = 0; y0 < image.Height(); y0 += bandRows) {
        const int y1 = std::min(image.Height(), y0 + bandRows);
        MapBand(image, matchers, stride, y0, y1, band.data());
        if (!file.Write({band.data(), std::size_t(stride) * std::size_t(y1 - y0)}))
            return Refuse(reason, file.Error().c_str());
    }
    return true;
}

}  // namespace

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

    CAtomicFileWriter file(path);
    if (!file.Begin() || !file.Write(headers))
        return Refuse(reason, file.Error().c_str());
    return WritePaletteRows(*this, palette, stride, file, reason) &&
           (file.Commit() || Refuse(reason, file.Error().c_str()));
}
