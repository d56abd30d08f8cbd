#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class CImageBuffer;

// Reads, on all cores, the 8-bit RGB and RGBA PNG files whose every IDAT
// chunk inflates and unfilters on its own, as CPngWriter writes them: each
// chunk is a run of whole deflate blocks that ends on a byte boundary and
// refers to nothing before it, and holds whole rows of which the first needs
// no row above. Such chunks decode to the bytes one inflate of the whole
// stream gives, so a chunk is inflated, unfiltered and put into the picture
// on a thread of its own while the next chunks are read. A file of any
// other kind or layout, or with anything amiss, is not taken: Read says so
// without reporting why, and the caller reads the file the ordinary way,
// which then accepts or refuses it as it always does. Only what that way
// would accept is ever taken.
class CPngStripeReader {
public:
    // Gives exactly the next count bytes of the file into out, or false;
    // count is never 0.
    using Source = std::function<bool(std::uint8_t* out, std::size_t count)>;

    // maxInflated: the most bytes the file's rows may inflate to, else it is
    // not taken; background a COLORREF (0x00BBGGRR).
    CPngStripeReader(Source source, std::uint64_t maxInflated, std::uint32_t background, int threads);
    ~CPngStripeReader();
    CPngStripeReader(const CPngStripeReader&) = delete;
    CPngStripeReader& operator=(const CPngStripeReader&) = delete;

    // The picture into image, true; or false with image as it was when the
    // file is not one this reader takes.
    bool Read(CImageBuffer& image);

private:
    struct Chunk {
        std::vector<std::uint8_t> data;  // as read, then inflated into rows
        std::vector<std::uint8_t> rows;
        std::uint32_t crc = 0;           // the file's, of type and data
        std::uint32_t adler = 1;         // of the inflated bytes
        std::uint32_t check = 0;         // the stream's Adler-32, when it ends here
        std::size_t count = 0;           // rows
        int first = -1;                  // its first row's place in the picture, once known
        bool ended = false;              // the zlib stream ends in it
        bool inflated = false, done = false;
    };

    bool ReadHeader();
    bool ReadChunks();
    bool ReadIdat(std::uint32_t length);
    bool Finish();
    void Work();
    bool Decode(Chunk& chunk, int index);
    bool Inflate(Chunk& chunk, int index);
    bool Unfilter(Chunk& chunk, int index) const;
    void Place(const Chunk& chunk);
    // Under m_mutex: the chunks inflated in order are given their rows' places,
    // and those done in order are let go.
    void NumberRows();
    void Retire();
    void Stop();
    bool StartWorker();
    Chunk& Slot(int index) { return m_slots[std::size_t(index) % m_slots.size()]; }

    Source m_source;
    const std::uint64_t m_maxInflated;
    const std::uint32_t m_background;
    const int m_nThreads;
    int m_nWidth = 0, m_nHeight = 0, m_nBpp = 0;  // bytes a pixel, 3 or 4
    std::size_t m_rowBytes = 0;
    CImageBuffer* m_pDecoded = nullptr;
    std::vector<Chunk> m_slots;  // chunk i in slot i modulo their count
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex: chunks read, taken by a worker, done in order (their
    // slots free), and numbered (their rows placed in the picture), and the
    // rows those hold.
    int m_nRead = 0, m_nTaken = 0, m_nRetired = 0, m_nNumbered = 0, m_nRowsNumbered = 0;
    int m_nEnded = 0, m_nLastEnded = -1;  // chunks the stream ends in, and the last of them
    std::uint32_t m_adler = 1, m_check = 0;  // of the chunks let go; the stream's own
    bool m_bAllRead = false, m_bStop = false, m_bFailed = false;
};
