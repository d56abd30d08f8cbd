#include "image/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <zlib.h>

#include "image/ByteSink.h"
#include "image/PngRowFilter.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kWindowBits = 15;  // deflate's 32 KiB window, the most zlib has
constexpr int kMemoryLevel = 8;  // zlib's default
// The zlib header of a stream with a 32 KiB window at the default level:
// method 8 and window 7 in the first byte, "default" and the check bits in
// the second.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x9C};
// A stripe's output grows by an eighth of its rows at a time, at least this.
constexpr std::size_t kMinGrowth = std::size_t(64) << 10;

void StoreBig32(std::uint8_t* out, std::uint32_t v)
{
    out[0] = std::uint8_t(v >> 24);
    out[1] = std::uint8_t(v >> 16);
    out[2] = std::uint8_t(v >> 8);
    out[3] = std::uint8_t(v);
}

// zlib's crc32 starts anew when given no bytes at all, so none are not given.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count)
{
    return count == 0 ? crc : std::uint32_t(crc32_z(crc, bytes, count));
}

std::uint32_t TypeCrc(const char* type)
{
    return Crc(0, reinterpret_cast<const std::uint8_t*>(type), 4);
}

// A chunk's length and type, its data, then the CRC of type and data.
bool WriteChunk(CByteSink& out, const char* type, std::span<const std::uint8_t> data, std::uint32_t crc)
{
    std::uint8_t head[8], tail[4];
    StoreBig32(head, std::uint32_t(data.size()));
    std::memcpy(head + 4, type, 4);
    StoreBig32(tail, crc);
    return out.Write(head) && (data.empty() || out.Write(data)) && out.Write(tail);
}

bool WriteChunk(CByteSink& out, const char* type, std::span<const std::uint8_t> data)
{
    return WriteChunk(out, type, data, Crc(TypeCrc(type), data.data(), data.size()));
}

bool WriteHeader(CByteSink& out, const CPngCodec::Rows& picture)
{
    std::uint8_t header[13];
    StoreBig32(header, std::uint32_t(picture.width));
    StoreBig32(header + 4, std::uint32_t(picture.height));
    header[8] = 8;                        // bits a sample
    header[9] = picture.alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, not interlaced
    return out.Write(kSignature) && WriteChunk(out, "IHDR", header);
}

// Feeds count bytes to the stream, whose output grows bytes as it needs;
// with Z_FULL_FLUSH or Z_FINISH until all of it is out.
bool Feed(z_stream& stream, const std::uint8_t* in, std::size_t count, int flush, std::vector<std::uint8_t>& bytes,
          std::size_t growth)
{
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(count);
    for (;;) {
        if (stream.avail_out == 0) {
            const std::size_t used = bytes.size();
            bytes.resize(used + growth);
            stream.next_out = bytes.data() + used;
            stream.avail_out = uInt(growth);
        }
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

}  // namespace

CPngWriter::CPngWriter(const CPngCodec::Rows& picture, int threads)
    : m_picture(picture), m_nThreads(std::max(1, threads)),
      m_rowBytes(std::size_t(picture.width) * (picture.alpha ? 4 : 3))
{
    const std::size_t filtered = m_rowBytes + 1, total = filtered * std::size_t(picture.height);
    const std::size_t stripe = std::clamp(total / (std::size_t(m_nThreads) * 4), kMinStripeBytes, kMaxStripeBytes);
    m_nStripeRows = int(std::clamp<std::size_t>(stripe / filtered, 1, std::size_t(picture.height)));
    m_nStripes = (picture.height + m_nStripeRows - 1) / m_nStripeRows;
    m_slots.resize(std::size_t(std::min(m_nStripes, 2 * m_nThreads)));
}

bool CPngWriter::Write(CByteSink& out, std::string& reason)
{
    if (!WriteHeader(out, m_picture)) {
        reason.clear();
        return false;
    }
    std::vector<std::thread> workers;
    try {
        for (int i = 1; i < std::min(m_nThreads, m_nStripes); ++i)
            workers.emplace_back(&CPngWriter::Work, this);
    } catch (const std::system_error&) {
        // the calling thread takes the stripes no thread could be had for
    }
    bool written = false;
    try {
        written = Lead(out);
    } catch (const std::bad_alloc&) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = "Out of memory.";
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    if (written && WriteChunk(out, "IEND", {}))
        return true;
    reason = m_failure ? m_failure : "";
    return false;
}

void CPngWriter::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (int index = Take(lock); index >= 0; index = Take(lock)) {
        lock.unlock();
        Encode(index);
        lock.lock();
    }
}

int CPngWriter::Take(std::unique_lock<std::mutex>& lock)
{
    const int slots = int(m_slots.size());
    m_changed.wait(lock, [&] { return m_bStop || m_nNext >= m_nStripes || m_nNext < m_nWritten + slots; });
    return m_bStop || m_nNext >= m_nStripes ? -1 : m_nNext++;
}

void CPngWriter::Encode(int index)
{
    Stripe& stripe = Slot(index);
    const char* failure = nullptr;
    try {
        if (!Deflate(index, stripe))
            failure = "cannot encode the picture";
    } catch (const std::bad_alloc&) {
        failure = "Out of memory.";
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        stripe.done = true;
        if (failure) {
            m_bStop = true;
            m_failure = failure;
        }
    }
    m_changed.notify_all();
}

bool CPngWriter::Deflate(int index, Stripe& stripe)
{
    const int first = index * m_nStripeRows, last = std::min(m_picture.height, first + m_nStripeRows);
    const bool final = index == m_nStripes - 1;
    std::array<std::vector<std::uint8_t>, 2> scratch = {std::vector<std::uint8_t>(m_rowBytes),
                                                        std::vector<std::uint8_t>(m_rowBytes)};
    // Row y from the top in red, green, blue order, in scratch y % 2 when it
    // has to be copied, so that the row above stays where it was.
    auto rgb = [&](int y) {
        std::uint8_t* own = scratch[std::size_t(y) % 2].data();
        const std::uint8_t* row = m_picture.row(y, own);
        if (!m_picture.bgr)
            return row;
        const std::size_t step = m_picture.alpha ? 4 : 3;
        for (std::size_t i = 0; i < m_rowBytes; i += step) {
            const std::uint8_t blue = row[i];
            own[i] = row[i + 2];
            own[i + 1] = row[i + 1];
            own[i + 2] = blue;
            if (step == 4)
                own[i + 3] = row[i + 3];
        }
        return static_cast<const std::uint8_t*>(own);
    };
    CPngRowFilter filter(m_rowBytes, m_picture.alpha ? 4 : 3);
    const std::size_t growth = std::max(kMinGrowth, filter.FilteredBytes() * std::size_t(last - first) / 8);
    stripe.bytes.clear();
    if (index == 0)
        stripe.bytes.assign(std::begin(kZlibHeader), std::end(kZlibHeader));
    stripe.adler = 1;
    stripe.filtered = filter.FilteredBytes() * std::size_t(last - first);

    z_stream stream = {};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // The stripe's first row is filtered on its own, so that a reader can
    // unfilter each stripe without the one before.
    const std::uint8_t* above = nullptr;
    bool fed = true;
    try {
        for (int y = first; y < last && fed; ++y) {
            const std::uint8_t* row = rgb(y);
            const std::uint8_t* filtered = filter.Filter(row, above);
            stripe.adler = std::uint32_t(adler32_z(stripe.adler, filtered, filter.FilteredBytes()));
            const int flush = y < last - 1 ? Z_NO_FLUSH : final ? Z_FINISH : Z_FULL_FLUSH;
            fed = Feed(stream, filtered, filter.FilteredBytes(), flush, stripe.bytes, growth);
            above = row;
        }
    } catch (const std::bad_alloc&) {
        deflateEnd(&stream);
        throw;
    }
    stripe.bytes.resize(stripe.bytes.size() - stream.avail_out);
    deflateEnd(&stream);
    stripe.crc = Crc(TypeCrc("IDAT"), stripe.bytes.data(), stripe.bytes.size());
    return fed;
}

bool CPngWriter::WriteStripe(CByteSink& out, int index)
{
    Stripe& stripe = Slot(index);
    m_adler = std::uint32_t(adler32_combine(m_adler, stripe.adler, z_off_t(stripe.filtered)));
    if (index == m_nStripes - 1) {
        std::uint8_t check[4];
        StoreBig32(check, m_adler);
        stripe.bytes.insert(stripe.bytes.end(), std::begin(check), std::end(check));
        stripe.crc = Crc(stripe.crc, check, sizeof check);
    }
    return WriteChunk(out, "IDAT", stripe.bytes, stripe.crc);
}

bool CPngWriter::Lead(CByteSink& out)
{
    const int slots = int(m_slots.size());
    for (int index = 0; index < m_nStripes; ++index) {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!Slot(index).done && !m_bStop) {
            if (m_nNext < m_nStripes && m_nNext < m_nWritten + slots) {
                const int taken = m_nNext++;
                lock.unlock();
                Encode(taken);
                lock.lock();
            } else {
                m_changed.wait(lock);
            }
        }
        if (m_bStop)
            return false;
        lock.unlock();
        const bool written = WriteStripe(out, index);
        lock.lock();
        if (!written) {
            m_bStop = true;
            return false;
        }
        Slot(index).done = false;
        Slot(index).bytes.clear();
        ++m_nWritten;
        lock.unlock();
        m_changed.notify_all();
    }
    return true;
}
