#include "planets/PointBatches.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/RenderHost.h"
#include "image/ParallelRows.h"
#include "planets/SurfacePoint.h"

namespace {

// Large enough that a draw call's own cost vanishes, small enough that the
// first chunk arrives soon and the chunks in flight stay a few megabytes.
constexpr int kChunkVertices = 1 << 15;

bool Cancelled()
{
    return g_bCancelRender.load(std::memory_order_relaxed);
}

// One chunk's storage, filled by one worker at a time.
struct ChunkBuffer {
    std::unique_ptr<CPointVertex[]> vertices;
    std::unique_ptr<int[]> rowEnds;
    CPointBatches::Chunk chunk;
};

struct ChunkQueue {
    std::mutex mutex;
    std::condition_variable produced;  // the chunk the drawer waits for is ready, or a worker stopped
    std::condition_variable consumed;  // a buffer came free, or the pass ends
    int next = 0;                      // next chunk to hand out
    int nextToConsume = 0;
    bool stopping = false;
    std::vector<char> ready;           // per buffer
};

}  // namespace

int CPointBatches::ModelThreads()
{
    const int half = int(std::thread::hardware_concurrency() / 2);
    return std::min(CParallelRows::ThreadCount(), std::max(2, half));
}

void CPointBatches::Run(int rows, int rowVertices, int scratchPoints, int threads, const Produce& produce,
                        const Consume& consume, const std::function<void()>& idle)
{
    if (rows <= 0)
        return;
    threads = std::max(threads, 1);
    // A few chunks per thread even for small targets, so the rows spread.
    const int perChunk = std::clamp(kChunkVertices / std::max(rowVertices, 1), 1, std::max(1, rows / (4 * threads)));
    const int chunks = (rows + perChunk - 1) / perChunk;
    threads = std::min(threads, chunks);
    const int window = threads <= 1 ? 1 : std::min(chunks, 2 * threads + 2);
    std::vector<ChunkBuffer> buffers(static_cast<std::size_t>(window));
    for (ChunkBuffer& b : buffers) {
        b.vertices.reset(new CPointVertex[std::size_t(perChunk) * std::size_t(rowVertices)]);
        b.rowEnds.reset(new int[std::size_t(perChunk)]);
    }
    std::vector<std::unique_ptr<CSurfacePoint[]>> scratch(static_cast<std::size_t>(threads));
    for (auto& s : scratch)
        s.reset(new CSurfacePoint[std::size_t(std::max(scratchPoints, 1))]);

    auto fill = [&](int index, CSurfacePoint* points) {
        ChunkBuffer& b = buffers[std::size_t(index % window)];
        const int first = index * perChunk, count = std::min(perChunk, rows - first);
        int end = 0, made = 0;
        for (; made < count && !Cancelled(); ++made) {
            end += produce(first + made, b.vertices.get() + end, points);
            b.rowEnds[made] = end;
        }
        b.chunk = Chunk{first, made, b.vertices.get(), b.rowEnds.get()};
    };

    if (threads <= 1) {
        for (int c = 0; c < chunks && !Cancelled(); ++c) {
            fill(c, scratch[0].get());
            if (!consume(buffers[0].chunk))
                return;
        }
        return;
    }

    ChunkQueue q;
    q.ready.assign(std::size_t(window), 0);
    auto work = [&](CSurfacePoint* points) {
        std::unique_lock lock(q.mutex);
        for (;;) {
            q.consumed.wait(lock, [&] { return q.stopping || q.next >= chunks || q.next < q.nextToConsume + window; });
            if (q.stopping || q.next >= chunks || Cancelled())
                break;
            const int index = q.next++;
            lock.unlock();
            fill(index, points);
            lock.lock();
            q.ready[std::size_t(index % window)] = 1;
            if (index == q.nextToConsume)
                q.produced.notify_one();
        }
        q.produced.notify_one();
    };
    // The crew stops and is joined on every way out, exceptions included.
    struct Crew {
        ChunkQueue& q;
        std::vector<std::thread> threads;
        ~Crew()
        {
            {
                std::lock_guard lock(q.mutex);
                q.stopping = true;
            }
            q.consumed.notify_all();
            for (std::thread& t : threads)
                t.join();
        }
    } crew{q, {}};
    crew.threads.reserve(std::size_t(threads));
    try {
        for (int t = 0; t < threads; ++t)
            crew.threads.emplace_back(work, scratch[std::size_t(t)].get());
    } catch (const std::system_error&) {
        if (crew.threads.empty())
            throw;
    }

    constexpr auto kIdleEvery = std::chrono::milliseconds(20);
    for (int c = 0; c < chunks; ++c) {
        const std::size_t slot = std::size_t(c % window);
        std::unique_lock lock(q.mutex);
        while (!q.ready[slot]) {
            if (Cancelled())
                return;
            if (!q.produced.wait_for(lock, kIdleEvery, [&] { return q.ready[slot] != 0 || Cancelled(); })) {
                lock.unlock();
                idle();
                lock.lock();
            }
        }
        lock.unlock();
        if (!consume(buffers[slot].chunk))
            return;
        lock.lock();
        q.ready[slot] = 0;
        ++q.nextToConsume;
        // The next chunk may be ready already; a worker may start another.
        q.consumed.notify_one();
    }
}
