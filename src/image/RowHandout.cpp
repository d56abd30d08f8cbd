/*
 * Threads draw row numbers from one atomic counter, render each row in a private buffer and copy
 * it back into the picture. The calling thread runs Lead and the workers run Work; both loop on
 * RenderNext until it returns false. A second atomic counts the rows copied back, and Report
 * passes that count to the callbacks on the calling thread. Lead returns only once m_nRunning,
 * guarded by m_mutex, has reached zero.
 */
#include "image/RowHandout.h"

#include <chrono>
#include <cstring>

#include "host/RenderHost.h"
#include "image/ImageBuffer.h"

CRowHandout::CRowHandout(CImageBuffer& image, int top, int count, int threads,
                         const std::function<void(int, std::uint8_t*)>& kernel, bool reported)
    : m_image(image), m_kernel(kernel), m_nTop(top), m_nCount(count), m_bReported(reported),
      m_rowBytes(3 * std::size_t(image.Width())),
      m_buffers(m_rowBytes * std::size_t(threads)), m_nRunning(threads - 1)
{
}

void CRowHandout::Work()
{
    // Seat 0 belongs to Lead, so workers start at 1: with 4 threads the three workers get seats 1
    // to 3.
    std::uint8_t* buffer = Buffer(m_nSeats.fetch_add(1, std::memory_order_relaxed) + 1);
    while (RenderNext(buffer, m_bReported)) {
    }
    // The mutex stays held through notify_all, so Lead cannot see zero, return and let the handout
    // be destroyed while a worker still uses it.
    std::lock_guard lock(m_mutex);
    if (--m_nRunning == 0)
        m_stopped.notify_all();
}

void CRowHandout::Lead(const std::function<void(int)>& afterRow, const std::function<void()>& idle,
                       const std::function<int()>& withdraw)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kIdleEvery = std::chrono::milliseconds(20);
    auto lastIdle = Clock::now();
    while (RenderNext(Buffer(0), false)) {
        const bool idleDue = Clock::now() - lastIdle >= kIdleEvery;
        Report(afterRow, idleDue ? &idle : nullptr);
        if (idleDue)
            lastIdle = Clock::now();
    }
    // A worker that has not woken yet (a busy machine) would find no row
    // left; waiting for it would only add its wake-up to the render.
    const int withdrawn = withdraw();
    std::unique_lock lock(m_mutex);
    // Withdrawn runs never reach the decrement in Work: with 3 workers and 2 withdrawn, one is
    // left to wait for.
    m_nRunning -= withdrawn;
    while (!m_stopped.wait_for(lock, kIdleEvery, [this] { return m_nRunning == 0; })) {
        lock.unlock();
        Report(afterRow, &idle);
        lock.lock();
    }
    lock.unlock();
    Report(afterRow, nullptr);
}

bool CRowHandout::RenderNext(std::uint8_t* buffer, bool hold)
{
    if (g_bCancelRender)
        return false;
    const int i = m_nNext.fetch_add(1, std::memory_order_relaxed);
    if (i >= m_nCount)
        return false;
    // The calling thread takes no hold: it is the one that would take the
    // sole hold, and no other thread writes its row.
    std::uint8_t* row = m_image.Row(m_nTop + i);
    std::shared_lock shared(m_picture, std::defer_lock);
    if (hold)
        shared.lock();
    std::memcpy(buffer, row, m_rowBytes);
    if (hold)
        shared.unlock();
    m_kernel(m_nTop + i, buffer);
    if (hold)
        shared.lock();
    // Read after the hold is regained, so a cancel set by a callback inside Report stops this row
    // from being copied.
    if (g_bCancelRender)
        return false;
    std::memcpy(row, buffer, m_rowBytes);
    m_nLanded.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CRowHandout::Report(const std::function<void(int)>& afterRow, const std::function<void()>* idle)
{
    if (!m_bReported)
        return;
    std::unique_lock hold(m_picture);
    const int landed = m_nLanded.load(std::memory_order_relaxed);
    if (landed > m_nReported) {
        m_nReported = landed;
        afterRow(landed);
    }
    if (idle)
        (*idle)();
}
