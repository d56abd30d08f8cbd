#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "image/PngCodec.h"

class CByteSink;

// Writes a whole PNG file of 8-bit RGB or RGBA rows on all cores. The rows
// are cut into stripes; each stripe is filtered and deflated on its own
// thread into a raw deflate stream that ends on a full flush (the last on
// the stream's end), so that the stripes laid end to end, behind one zlib
// header and before the Adler-32 of all the rows, are one ordinary zlib
// stream. A stripe's first row is filtered without the row above, so each
// stripe can be inflated and unfiltered on its own (CPngStripeReader does).
// Each stripe becomes an IDAT chunk, written to the sink in order
// as soon as it and those before it are done: no more than a few stripes per
// thread are held at once, whatever the picture's size.
class CPngWriter {
public:
    // Deflate's level, as zlib counts: its default.
    static constexpr int kLevel = 6;
    // A stripe holds at least this many bytes of rows (a picture of fewer is
    // one stripe, on the calling thread), and no more than kMaxStripeBytes:
    // the deflate of a stripe starts without the history of the one before,
    // which costs a little size at each seam.
    static constexpr std::size_t kMinStripeBytes = std::size_t(512) << 10;
    static constexpr std::size_t kMaxStripeBytes = std::size_t(4) << 20;

    // threads counts the calling thread; the rows must outlive the writer.
    CPngWriter(const CPngCodec::Rows& picture, int threads);
    CPngWriter(const CPngWriter&) = delete;
    CPngWriter& operator=(const CPngWriter&) = delete;

    // The file into out; false with reason on failure (empty when out
    // failed: out says why).
    bool Write(CByteSink& out, std::string& reason);

    // The stripes the picture is cut into.
    int Stripes() const { return m_nStripes; }

private:
    struct Stripe {
        std::vector<std::uint8_t> bytes;  // the chunk's data
        std::uint32_t crc = 0;            // of the chunk's type and data
        std::uint32_t adler = 1;          // of the stripe's filtered rows
        std::size_t filtered = 0;         // their length
        bool done = false;
    };

    void Work();
    // Takes the next stripe when it may be held; -1 when there is none.
    int Take(std::unique_lock<std::mutex>& lock);
    void Encode(int index);
    bool Deflate(int index, Stripe& stripe);
    bool WriteStripe(CByteSink& out, int index);
    bool Lead(CByteSink& out);
    Stripe& Slot(int index) { return m_slots[std::size_t(index) % m_slots.size()]; }

    const CPngCodec::Rows& m_picture;
    const int m_nThreads;
    const std::size_t m_rowBytes;
    int m_nStripeRows, m_nStripes;
    std::vector<Stripe> m_slots;  // stripe i in slot i modulo their count
    std::uint32_t m_adler = 1;    // of every row written so far
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_nNext = 0, m_nWritten = 0;  // under m_mutex
    bool m_bStop = false;             // under m_mutex
    const char* m_failure = nullptr;  // under m_mutex
};
