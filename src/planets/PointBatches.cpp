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

// One chunk's storage, filled by one thread at a time.
struct ChunkBuffer {
    std::unique_ptr<CPointVertex[]> vertices;
    std::unique_ptr<int[]> rowEnds;
    CPointBatches::Chunk chunk;
};

// One pass: the chunks, their buffers, and the queue between the threads.
class CBatchRun {
public:
    CBatchRun(int rows, int rowVertices, int scratchPoints, int threads, const CPointBatches::Produce& produce)
        : m_produce(produce), m_nRows(rows)
    {
        // A few chunks per thread even for small targets, so the rows spread.
        m_nPerChunk = std::clamp(kChunkVertices / std::max(rowVertices, 1), 1, std::max(1, rows / (4 * threads)));
        m_nChunks = (rows + m_nPerChunk - 1) / m_nPerChunk;
        m_nThreads = std::min(threads, m_nChunks);
        m_nWindow = m_nThreads <= 1 ? 1 : std::min(m_nChunks, 2 * m_nThreads + 2);
        m_buffers.resize(std::size_t(m_nWindow));
        for (ChunkBuffer& b : m_buffers) {
            b.vertices.reset(new CPointVertex[std::size_t(m_nPerChunk) * std::size_t(rowVertices)]);
            b.rowEnds.reset(new int[std::size_t(m_nPerChunk)]);
        }
        // One scratch more than workers: the calling thread's.
        m_scratch.resize(std::size_t(m_nThreads) + 1);
        for (auto& points : m_scratch)
            points.reset(new CSurfacePoint[std::size_t(std::max(scratchPoints, 1))]);
        m_ready.assign(std::size_t(m_nWindow), 0);
    }

    void Sequential(const CPointBatches::Consume& consume)
    {
        for (int c = 0; c < m_nChunks && !Cancelled(); ++c) {
            Fill(c, m_scratch[0].get());
            if (!consume(Buffer(c).chunk))
                return;
        }
    }

    void Parallel(const CPointBatches::Consume& consume, const std::function<void()>& idle);

private:
    ChunkBuffer& Buffer(int index) { return m_buffers[std::size_t(index % m_nWindow)]; }
    char& Ready(int index) { return m_ready[std::size_t(index % m_nWindow)]; }
    // A chunk may start: its buffer is free and the pass goes on. Under the mutex.
    bool CanStart() const
    {
        return !m_bStopping && m_nNext < m_nChunks && m_nNext < m_nNextToConsume + m_nWindow && !Cancelled();
    }

    void Fill(int index, CSurfacePoint* points)
    {
        ChunkBuffer& b = Buffer(index);
        const int first = index * m_nPerChunk, count = std::min(m_nPerChunk, m_nRows - first);
        int end = 0, made = 0;
        for (; made < count && !Cancelled(); ++made) {
            end += m_produce(first + made, b.vertices.get() + end, points);
            b.rowEnds[made] = end;
        }
        b.chunk = CPointBatches::Chunk{first, made, b.vertices.get(), b.rowEnds.get()};
    }

    // Claims the next chunk and fills it; lock is held on entry and exit.
    void FillNext(std::unique_lock<std::mutex>& lock, CSurfacePoint* points)
    {
        const int index = m_nNext++;
        lock.unlock();
        Fill(index, points);
        lock.lock();
        Ready(index) = 1;
        if (index == m_nNextToConsume)
            m_produced.notify_one();
    }

    void Work(CSurfacePoint* points)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_consumed.wait(lock, [&] { return m_bStopping || m_nNext >= m_nChunks || CanStart(); });
            if (!CanStart())
                break;
            FillNext(lock, points);
        }
        m_produced.notify_one();
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bStopping = true;
        }
        m_consumed.notify_all();
    }

    const CPointBatches::Produce& m_produce;
    int m_nRows, m_nPerChunk = 1, m_nChunks = 0, m_nThreads = 1, m_nWindow = 1;
    std::vector<ChunkBuffer> m_buffers;
    std::vector<std::unique_ptr<CSurfacePoint[]>> m_scratch;  // per thread

    std::mutex m_mutex;
    std::condition_variable m_produced;  // the chunk the drawer waits for is ready, or a worker stopped
    std::condition_variable m_consumed;  // a buffer came free, or the pass ends
    int m_nNext = 0;                     // the next chunk to start
    int m_nNextToConsume = 0;
    bool m_bStopping = false;
    std::vector<char> m_ready;           // per buffer
};

void CBatchRun::Parallel(const CPointBatches::Consume& consume, const std::function<void()>& idle)
{
    // The crew stops and is joined on every way out, exceptions included.
    struct Crew {
        CBatchRun& run;
        std::vector<std::thread> threads;
        ~Crew()
        {
            run.Stop();
            for (std::thread& t : threads)
                t.join();
        }
    } crew{*this, {}};
    crew.threads.reserve(std::size_t(m_nThreads));
    try {
        for (int t = 0; t < m_nThreads; ++t)
            crew.threads.emplace_back([this, t] { Work(m_scratch[std::size_t(t) + 1].get()); });
    } catch (const std::system_error&) {
        if (crew.threads.empty())
            throw;
    }

    // While the chunk to draw next is not ready, the calling thread fills
    // one itself rather than wait: the first chunks come sooner, and a
    // small target is not held up by workers still waking.
    using Clock = std::chrono::steady_clock;
    constexpr auto kIdleEvery = std::chrono::milliseconds(20);
    Clock::time_point lastIdle = Clock::now();
    std::unique_lock lock(m_mutex);
    for (int c = 0; c < m_nChunks; ++c) {
        while (!Ready(c)) {
            if (Cancelled())
                return;
            if (CanStart()) {
                FillNext(lock, m_scratch[0].get());
            } else if (m_produced.wait_for(lock, kIdleEvery, [&] { return Ready(c) != 0 || Cancelled(); })) {
                continue;
            }
            if (Clock::now() - lastIdle >= kIdleEvery) {
                lock.unlock();
                idle();
                lock.lock();
                lastIdle = Clock::now();
            }
        }
        lock.unlock();
        if (!consume(Buffer(c).chunk))
            return;
        lastIdle = Clock::now();
        lock.lock();
        Ready(c) = 0;
        ++m_nNextToConsume;
        m_consumed.notify_one();
    }
}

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
    CBatchRun run(rows, rowVertices, scratchPoints, std::max(threads, 1), produce);
    if (threads <= 1)
        run.Sequential(consume);
    else
        run.Parallel(consume, idle);
}
