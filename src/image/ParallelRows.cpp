#include "image/ParallelRows.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "host/RenderHost.h"
#include "image/ImageBuffer.h"

int CParallelRows::ThreadCount()
{
    if (const char* text = std::getenv("VASTARIA_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1 && n <= 256)
            return int(n);
    }
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : int(std::min(hardware, 256u));
}

namespace {

// Rows in flight: a worker may run at most this many rows ahead of the row
// the calling thread consumes next, which bounds the slots.
int Window(int threads)
{
    return 4 * threads;
}

struct RowQueue {
    std::mutex mutex;
    std::condition_variable produced;  // a row finished, or a worker stopped
    std::condition_variable consumed;  // the window moved on
    int next = 0;                      // next row to hand out
    int nextToConsume = 0;
    int runningWorkers = 0;
    std::vector<char> ready;           // per window slot
};

}  // namespace

void CParallelRows::Run(int count, std::size_t slotBytes, const std::function<void(int, std::uint8_t*)>& produce,
                        const std::function<void(int, std::uint8_t*)>& consume, const std::function<void()>& idle)
{
    if (count <= 0)
        return;
    const int threads = std::min(ThreadCount(), count);
    if (threads <= 1) {
        std::vector<std::uint8_t> slot(slotBytes);
        for (int i = 0; i < count && !g_bCancelRender; ++i) {
            produce(i, slot.data());
            consume(i, slot.data());
        }
        return;
    }

    const int window = Window(threads);
    std::vector<std::uint8_t> slots(slotBytes * std::size_t(window));
    RowQueue q;
    q.ready.assign(std::size_t(window), 0);
    q.runningWorkers = threads;

    auto worker = [&] {
        std::unique_lock lock(q.mutex);
        for (;;) {
            q.consumed.wait(lock, [&] { return q.next >= count || g_bCancelRender || q.next < q.nextToConsume + window; });
            if (q.next >= count || g_bCancelRender)
                break;
            const int row = q.next++;
            lock.unlock();
            std::uint8_t* slot = slots.data() + slotBytes * std::size_t(row % window);
            produce(row, slot);
            lock.lock();
            q.ready[std::size_t(row % window)] = 1;
            q.produced.notify_all();
        }
        --q.runningWorkers;
        q.produced.notify_all();
    };
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);

    std::unique_lock lock(q.mutex);
    while (q.nextToConsume < count && !g_bCancelRender) {
        const std::size_t index = std::size_t(q.nextToConsume % window);
        if (!q.ready[index]) {
            if (q.runningWorkers == 0)
                break;
            if (!q.produced.wait_for(lock, std::chrono::milliseconds(20), [&] { return q.ready[index] != 0; })) {
                lock.unlock();
                idle();
                lock.lock();
            }
            continue;
        }
        lock.unlock();
        consume(q.nextToConsume, slots.data() + slotBytes * index);
        lock.lock();
        q.ready[index] = 0;
        ++q.nextToConsume;
        q.consumed.notify_all();
    }
    // Cancelled (or done): let the workers see it and finish their rows.
    q.consumed.notify_all();
    lock.unlock();
    for (std::thread& t : pool)
        t.join();
}

void CParallelRows::RenderRows(CImageBuffer& image, int top, int bottom,
                               const std::function<void(int, std::uint8_t*)>& kernel,
                               const std::function<void(int)>& afterRow, bool pumpWhileWaiting)
{
    const int count = bottom - top;
    if (count <= 0)
        return;
    if (ThreadCount() <= 1) {
        for (int y = top; y < bottom && !g_bCancelRender; ++y) {
            kernel(y, image.Row(y));
            afterRow(y - top + 1);
        }
        return;
    }
    const std::size_t rowBytes = 3 * std::size_t(image.Width());
    Run(
        count, rowBytes,
        [&](int i, std::uint8_t* slot) {
            std::memcpy(slot, image.Row(top + i), rowBytes);
            kernel(top + i, slot);
        },
        [&](int i, std::uint8_t* slot) {
            std::memcpy(image.Row(top + i), slot, rowBytes);
            afterRow(i + 1);
        },
        [pumpWhileWaiting] {
            if (pumpWhileWaiting)
                PumpWaitingMessages();
        });
}
