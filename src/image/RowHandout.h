#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

class CImageBuffer;

// The rows of one multi-threaded RenderRows, handed to whichever thread asks
// next. Each thread renders a row into a buffer of its own and copies it into
// the picture only when no cancel came meanwhile, so a cancelled render
// leaves whole rows. When the calling thread reports (and so may paint the
// picture), workers touch the picture only under a shared hold of it and
// the report takes a sole hold, so a row never lands while the picture is
// being read. A render that nobody reads while it runs takes no holds: on a
// busy machine a worker descheduled while holding would stall the calling
// thread's next report for a whole time slice.
class CRowHandout {
public:
    // Rows [top, top + count) of image; threads counts the calling thread.
    // reported: Lead's afterRow or idle may read the picture.
    CRowHandout(CImageBuffer& image, int top, int count, int threads,
                const std::function<void(int, std::uint8_t*)>& kernel, bool reported);

    // A worker's part: rows until none is left or the render is cancelled.
    // Each of the threads - 1 workers runs it once, unless withdrawn.
    void Work();
    // The calling thread's part: rows as the workers take them, then the
    // wait for the rows still in flight. afterRow(rows landed) whenever that
    // count has grown; idle() after a row of its own once 20 ms have passed
    // since the last, and every 20 ms while it waits; neither when the
    // handout is not reported. withdraw() takes back
    // the Work runs no thread has begun and returns their number.
    void Lead(const std::function<void(int)>& afterRow, const std::function<void()>& idle,
              const std::function<int()>& withdraw);

private:
    std::uint8_t* Buffer(int seat) { return m_buffers.data() + m_rowBytes * std::size_t(seat); }
    // Takes the next row and renders it; false when there was none to take
    // or the render was cancelled.
    bool RenderNext(std::uint8_t* buffer, bool worker);
    // afterRow with the rows landed, when more have, then idle when given,
    // holding the picture from the workers.
    void Report(const std::function<void(int)>& afterRow, const std::function<void()>* idle);

    CImageBuffer& m_image;
    const std::function<void(int, std::uint8_t*)>& m_kernel;
    const int m_nTop, m_nCount;
    const bool m_bReported;
    const std::size_t m_rowBytes;
    std::vector<std::uint8_t> m_buffers;  // a row for each thread, the calling thread's first
    std::atomic<int> m_nNext{0}, m_nLanded{0}, m_nSeats{0};
    int m_nReported = 0;  // calling thread only
    std::shared_mutex m_picture;
    std::mutex m_mutex;
    std::condition_variable m_stopped;  // the last worker left
    int m_nRunning;                     // workers not yet left, under m_mutex
};
