#include "image/PngStripeReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <zlib.h>

#include "image/AlphaComposite.h"
#include "image/ImageBuffer.h"
#include "image/PngRowFilter.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxLength = 0x7FFFFFFF;  // the most a PNG header may give as a size
// A chunk is taken up to this size, and up to this much inflated, so that
// the chunks in flight hold a bounded amount: a stripe of CPngWriter's is
// within both unless a single row is larger.
constexpr std::size_t kMaxChunkBytes = std::size_t(8) << 20;
constexpr std::size_t kMaxInflatedBytes = std::size_t(8) << 20;
constexpr std::size_t kMinGrowth = std::size_t(64) << 10;
// What zlib's data_type says at a block boundary with no bits left over,
// before a block that is not the last: where a new inflate may start.
constexpr int kBetweenBlocks = 128;
constexpr int kWindowBits = 15;

std::uint32_t Big32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t Crc(const char* type, const std::uint8_t* data, std::size_t count)
{
    const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(type), 4);
    return std::uint32_t(count == 0 ? crc : crc32_z(crc, data, count));
}

// A zlib header of deflate with the 32 KiB window and no preset dictionary.
bool IsZlibHeader(const std::uint8_t* p)
{
    return p[0] == 0x78 && (p[0] * 256u + p[1]) % 31 == 0 && !(p[1] & 0x20);
}

// Inflates the stream's input into out, which grows up to cap bytes, a
// block at a time, until the input is used up, the stream ends or fails, or
// out would pass cap (fits false); zlib's last result. The block boundaries
// leave data_type saying whether the input ended between blocks.
int Pump(z_stream& stream, std::vector<std::uint8_t>& out, std::size_t cap, bool& fits)
{
    for (;;) {
        if (stream.avail_out == 0) {
            const std::size_t used = out.size();
            fits = used < cap;
            if (!fits)
                return Z_BUF_ERROR;
            out.resize(std::min(cap, used + std::max(kMinGrowth, used)));
            stream.next_out = out.data() + used;
            stream.avail_out = uInt(out.size() - used);
        }
        const int result = inflate(&stream, Z_BLOCK);
        if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR) ||
            (stream.avail_in == 0 && stream.avail_out != 0))
            return result;
    }
}

}  // namespace

CPngStripeReader::CPngStripeReader(Source source, std::uint64_t maxInflated, std::uint32_t background, int threads)
    : m_source(std::move(source)), m_maxInflated(maxInflated), m_background(background),
      m_nThreads(std::max(1, threads))
{
}

CPngStripeReader::~CPngStripeReader()
{
    Stop();
    Finish();
}

bool CPngStripeReader::Read(CImageBuffer& image)
{
    CImageBuffer decoded;
    m_pDecoded = &decoded;
    bool ok = false;
    try {
        ok = ReadHeader() && decoded.Create(m_nWidth, m_nHeight) && ReadChunks();
    } catch (const std::bad_alloc&) {
    }
    if (!ok)
        Stop();
    ok = Finish() && ok;
    m_pDecoded = nullptr;
    if (ok)
        image.Swap(decoded);
    return ok;
}

// The signature and IHDR of an 8-bit RGB or RGBA picture, not interlaced,
// that the buffer can hold and the file's size can inflate to.
bool CPngStripeReader::ReadHeader()
{
    std::uint8_t head[sizeof kSignature + 8 + 13 + 4];
    if (!m_source(head, sizeof head) || std::memcmp(head, kSignature, sizeof kSignature) != 0)
        return false;
    const std::uint8_t* chunk = head + sizeof kSignature;
    const std::uint8_t* ihdr = chunk + 8;
    if (Big32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0 || Crc("IHDR", ihdr, 13) != Big32(ihdr + 13))
        return false;
    const std::uint32_t width = Big32(ihdr), height = Big32(ihdr + 4);
    if (width == 0 || height == 0 || width > kMaxLength || height > kMaxLength ||
        std::uint64_t(width) * height > std::uint64_t(CImageBuffer::kMaxPixels))
        return false;
    if (ihdr[8] != 8 || (ihdr[9] != 2 && ihdr[9] != 6) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0)
        return false;
    m_nWidth = int(width);
    m_nHeight = int(height);
    m_nBpp = ihdr[9] == 6 ? 4 : 3;
    m_rowBytes = std::size_t(width) * std::size_t(m_nBpp);
    if (std::uint64_t(m_rowBytes) * height > m_maxInflated)
        return false;
    m_slots.resize(std::size_t(m_nThreads + 2));
    return true;
}

// IDAT chunks one after another, then IEND: nothing else is taken.
bool CPngStripeReader::ReadChunks()
{
    for (;;) {
        std::uint8_t head[8];
        if (!m_source(head, sizeof head))
            return false;
        const std::uint32_t length = Big32(head);
        if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            if (!ReadIdat(length))
                return false;
            continue;
        }
        std::uint8_t crc[4];
        return std::memcmp(head + 4, "IEND", 4) == 0 && length == 0 && m_source(crc, sizeof crc) &&
               Big32(crc) == Crc("IEND", nullptr, 0) && m_nRead > 0;
    }
}

bool CPngStripeReader::ReadIdat(std::uint32_t length)
{
    if (length == 0 || length > kMaxChunkBytes)
        return false;
    const int index = m_nRead;  // only this thread changes it
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_bStop || index < m_nRetired + int(m_slots.size()); });
        if (m_bStop)
            return false;
    }
    Chunk& chunk = Slot(index);  // let go: no worker looks at it
    chunk.data.resize(length);
    chunk.rows.clear();
    chunk.count = 0;
    chunk.first = -1;
    chunk.ended = chunk.inflated = chunk.done = false;
    std::uint8_t crc[4];
    if (!m_source(chunk.data.data(), length) || !m_source(crc, sizeof crc))
        return false;
    chunk.crc = Big32(crc);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nRead;
    }
    m_changed.notify_all();
    return int(m_workers.size()) >= std::min(m_nThreads, m_nRead) || StartWorker() || !m_workers.empty();
}

bool CPngStripeReader::StartWorker()
{
    try {
        m_workers.emplace_back(&CPngStripeReader::Work, this);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CPngStripeReader::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = m_bFailed = true;
    }
    m_changed.notify_all();
}

// Waits for the workers; true when every chunk was taken and the whole is
// one zlib stream that gives every row.
bool CPngStripeReader::Finish()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bAllRead = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    return !m_bFailed && m_nRead > 0 && m_nRetired == m_nRead && m_nRowsNumbered == m_nHeight &&
           m_nEnded == 1 && m_nLastEnded == m_nRead - 1 && m_adler == m_check;
}

void CPngStripeReader::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_bStop || m_nTaken < m_nRead || m_bAllRead; });
        if (m_bStop || m_nTaken == m_nRead)
            return;
        const int index = m_nTaken++;
        lock.unlock();
        Chunk& chunk = Slot(index);
        bool decoded = false;
        try {
            decoded = Decode(chunk, index);
        } catch (const std::bad_alloc&) {
        }
        lock.lock();
        chunk.done = true;
        if (!decoded)
            m_bStop = m_bFailed = true;
        Retire();
        m_changed.notify_all();
    }
}

bool CPngStripeReader::Decode(Chunk& chunk, int index)
{
    if (Crc("IDAT", chunk.data.data(), chunk.data.size()) != chunk.crc || !Inflate(chunk, index))
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        chunk.inflated = true;
        if (chunk.ended) {
            ++m_nEnded;
            m_nLastEnded = std::max(m_nLastEnded, index);
            m_check = chunk.check;
        }
        NumberRows();
    }
    m_changed.notify_all();
    if (!Unfilter(chunk, index))
        return false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_bStop || chunk.first >= 0; });
        if (m_bStop || std::size_t(chunk.first) + chunk.count > std::size_t(m_nHeight))
            return false;
    }
    Place(chunk);
    return true;
}

// The chunk's data as deflate blocks on their own (after the zlib header in
// the first) into its rows; false unless they end at a block boundary on a
// byte boundary, or end the stream with its Adler-32 and nothing after it,
// and give whole rows.
bool CPngStripeReader::Inflate(Chunk& chunk, int index)
{
    const std::uint8_t* in = chunk.data.data();
    std::size_t size = chunk.data.size();
    if (index == 0) {
        if (size < 2 || !IsZlibHeader(in))
            return false;
        in += 2;
        size -= 2;
    }
    const std::size_t row = m_rowBytes + 1;
    const std::size_t cap = std::min(row * std::size_t(m_nHeight), kMaxInflatedBytes);
    z_stream stream = {};
    if (inflateInit2(&stream, -kWindowBits) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(size);
    int result = Z_OK;
    bool fits = true;
    try {
        result = Pump(stream, chunk.rows, cap, fits);
    } catch (const std::bad_alloc&) {
        inflateEnd(&stream);
        throw;
    }
    chunk.rows.resize(chunk.rows.size() - stream.avail_out);
    const std::size_t left = stream.avail_in;
    const int state = stream.data_type;
    inflateEnd(&stream);
    chunk.ended = result == Z_STREAM_END;
    if (chunk.ended && left == 4)
        chunk.check = Big32(in + size - 4);
    const bool between = result != Z_STREAM_END && (result == Z_OK || result == Z_BUF_ERROR) && left == 0 &&
                         state == kBetweenBlocks;
    if (!fits || !(between || (chunk.ended && left == 4)))
        return false;
    chunk.count = chunk.rows.size() / row;
    chunk.adler = std::uint32_t(adler32_z(1, chunk.rows.data(), chunk.rows.size()));
    return chunk.count > 0 && chunk.rows.size() % row == 0;
}

// In place; the first row of a chunk but the first needs no row above.
bool CPngStripeReader::Unfilter(Chunk& chunk, int index) const
{
    const std::size_t row = m_rowBytes + 1;
    std::uint8_t* filtered = chunk.rows.data();
    if (index > 0 && filtered[0] > 1)
        return false;
    for (std::size_t r = 0; r < chunk.count; ++r, filtered += row)
        if (!CPngRowFilter::Unfilter(filtered, r > 0 ? filtered - row + 1 : nullptr, m_rowBytes, m_nBpp))
            return false;
    return true;
}

// The rows into the bottom-up picture: blue, green, red, or alpha over the background.
void CPngStripeReader::Place(const Chunk& chunk)
{
    const std::size_t row = m_rowBytes + 1;
    for (std::size_t r = 0; r < chunk.count; ++r) {
        const std::uint8_t* in = chunk.rows.data() + r * row + 1;
        std::uint8_t* out = m_pDecoded->Row(m_nHeight - 1 - (chunk.first + int(r)));
        if (m_nBpp == 4) {
            CAlphaComposite::Row(in, m_nWidth, m_background, out);
            continue;
        }
        for (int x = 0; x < m_nWidth; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

void CPngStripeReader::NumberRows()
{
    while (m_nNumbered < m_nTaken && Slot(m_nNumbered).inflated) {
        Chunk& chunk = Slot(m_nNumbered++);
        chunk.first = m_nRowsNumbered;
        m_nRowsNumbered += int(std::min<std::size_t>(chunk.count, std::size_t(m_nHeight) + 1));
        m_nRowsNumbered = std::min(m_nRowsNumbered, m_nHeight + 1);
    }
}

void CPngStripeReader::Retire()
{
    while (m_nRetired < m_nTaken && Slot(m_nRetired).done) {
        const Chunk& chunk = Slot(m_nRetired++);
        m_adler = std::uint32_t(adler32_combine(m_adler, chunk.adler, z_off_t(chunk.rows.size())));
    }
}
