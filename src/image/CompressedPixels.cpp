#include "image/CompressedPixels.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <zlib.h>

#include "image/ImageBuffer.h"
#include "image/ParallelRows.h"

namespace {

constexpr std::size_t kBandBytes = std::size_t(1) << 20;  // below this a band is not worth a thread
constexpr std::size_t kMaxChunk = std::size_t(1) << 20;

// run(i) for every band i, on as many threads as there are bands; true when
// every run succeeded. Without threads to be had, the rest run here.
template <class Run>
bool EachBand(std::size_t bands, Run run)
{
    std::vector<char> done(bands, 0);
    std::vector<std::thread> threads;
    auto work = [&](std::size_t i) { done[i] = run(i) ? 1 : 0; };
    try {
        for (std::size_t i = 1; i < bands; ++i)
            threads.emplace_back(work, i);
    } catch (const std::system_error&) {
    }
    for (std::size_t i = threads.size() + 1; i < bands; ++i)
        work(i);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

// Rows [first, last) of rect, packed, through one deflate stream into out,
// which grows a chunk at a time: a buffer of deflateBound's size would be a
// second copy of the pixels.
bool DeflateRows(const CImageBuffer& image, const CPixelRect& rect, int first, int last,
                 std::vector<std::uint8_t>& out)
{
    const std::size_t rowBytes = std::size_t(rect.Width()) * 3;
    const std::size_t chunk = std::clamp<std::size_t>(rowBytes * std::size_t(last - first) / 16, 256, kMaxChunk);
    z_stream stream = {};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    int result = Z_OK;
    int row = first;
    try {
        while (result == Z_OK) {
            if (stream.avail_in == 0 && row < last) {
                stream.next_in = const_cast<Bytef*>(image.Row(rect.top + row) + std::size_t(rect.left) * 3);
                stream.avail_in = uInt(rowBytes);
                ++row;
            }
            if (stream.avail_out == 0) {
                const std::size_t used = out.size();
                out.resize(used + chunk);
                stream.next_out = out.data() + used;
                stream.avail_out = uInt(chunk);
            }
            result = deflate(&stream, row == last && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_BUF_ERROR)
                result = Z_OK;  // no progress this round; more input or output comes next
        }
        out.resize(out.size() - stream.avail_out);
        out.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        result = Z_MEM_ERROR;
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

// The stream in into rows [first, last) of a width-wide area whose
// bottom-left corner is (left, bottom); false unless it fills them exactly.
bool InflateRows(const std::vector<std::uint8_t>& in, CImageBuffer& image, int left, int bottom, int width,
                 int first, int last)
{
    const std::size_t rowBytes = std::size_t(width) * 3;
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    Bytef beyond = 0;     // a stream that reaches it is longer than its rows
    bool spare = false;   // the output is that byte
    int row = first;
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.avail_out == 0) {
            if (spare) {
                result = Z_DATA_ERROR;
                break;
            }
            spare = row == last;
            stream.next_out = spare ? &beyond : image.Row(bottom + row) + std::size_t(left) * 3;
            stream.avail_out = spare ? 1 : uInt(rowBytes);
            row += spare ? 0 : 1;
        }
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const bool filled = row == last && stream.avail_out == (spare ? 1u : 0u);
    inflateEnd(&stream);
    return result == Z_STREAM_END && filled;
}

}  // namespace

bool CCompressedPixels::Compress(const CImageBuffer& image, CPixelRect rect)
{
    Clear();
    image.ClipRect(rect);
    if (rect.IsEmpty())
        return true;
    const std::size_t total = std::size_t(rect.Width()) * 3 * std::size_t(rect.Height());
    const std::size_t bands =
        std::clamp<std::size_t>(total / kBandBytes, 1, std::min<std::size_t>(CParallelRows::ThreadCount(), rect.Height()));
    const int height = rect.Height();
    try {
        m_bands.assign(bands, {});
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool deflated = EachBand(bands, [&](std::size_t i) {
        return DeflateRows(image, rect, int(height * i / bands), int(height * (i + 1) / bands), m_bands[i]);
    });
    if (!deflated) {
        Clear();
        return false;
    }
    m_nWidth = rect.Width();
    m_nHeight = height;
    return true;
}

bool CCompressedPixels::Compress(const CImageBuffer& image)
{
    return Compress(image, CPixelRect(0, 0, image.Width(), image.Height()));
}

bool CCompressedPixels::ExpandInto(CImageBuffer& image, int left, int bottom) const
{
    if (IsEmpty())
        return true;
    if (left < 0 || bottom < 0 || left + m_nWidth > image.Width() || bottom + m_nHeight > image.Height())
        return false;
    const std::size_t bands = m_bands.size();
    return EachBand(bands, [&](std::size_t i) {
        return InflateRows(m_bands[i], image, left, bottom, m_nWidth, int(m_nHeight * i / bands),
                           int(m_nHeight * (i + 1) / bands));
    });
}

bool CCompressedPixels::Expand(CImageBuffer& image) const
{
    return !IsEmpty() && image.Create(m_nWidth, m_nHeight) && ExpandInto(image, 0, 0);
}

void CCompressedPixels::Clear()
{
    m_nWidth = m_nHeight = 0;
    m_bands.clear();
}

std::size_t CCompressedPixels::Bytes() const
{
    std::size_t bytes = 0;
    for (const auto& band : m_bands)
        bytes += band.size();
    return bytes;
}
