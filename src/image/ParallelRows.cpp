#include "image/ParallelRows.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "host/PrintableText.h"
#include "host/RenderHost.h"
#include "image/ImageBuffer.h"
#include "image/RowHandout.h"

namespace {

int HardwareThreads()
{
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : int(std::min(hardware, unsigned(CParallelRows::kMaxThreads)));
}

// The whole number in text, digits with blanks around them, when it lies in
// [1, highest].
bool ParseCount(const char* text, int highest, int& count)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    long value = 0;
    const char* digit = text;
    for (; *digit >= '0' && *digit <= '9'; ++digit)
        if ((value = value * 10 + (*digit - '0')) > highest)
            return false;
    if (digit == text)
        return false;
    while (*digit == ' ' || *digit == '\t')
        ++digit;
    if (*digit || value < 1)
        return false;
    count = int(value);
    return true;
}

}  // namespace

bool CParallelRows::ThreadCountFromEnvironment(int& count, std::string& error)
{
    const char* text = std::getenv("VASTARIA_THREADS");
    count = HardwareThreads();
    if (!text || !*text || ParseCount(text, kMaxThreads, count))
        return true;
    error = "VASTARIA_THREADS must be a whole number from 1 to " + std::to_string(kMaxThreads) + ", not \"" +
            PrintableText(text) + "\"";
    return false;
}

int CParallelRows::ThreadCount()
{
    int count = 1;
    std::string error;
    if (!ThreadCountFromEnvironment(count, error)) {
        // Every render asks; one line per bad value is enough.
        static std::mutex mutex;
        static std::string warned;
        std::lock_guard lock(mutex);
        if (error != warned) {
            std::fprintf(stderr, "vastaria: %s; using %d threads\n", error.c_str(), count);
            warned = error;
        }
    }
    return count;
}

namespace {

// Threads kept from one render to the next, since starting a dozen threads
// costs about half a millisecond, much of a preview's render (and on a busy
// machine up to a scheduler tick, see kOwnThreadsFrom). One render at a
// time uses them: a render that begins while they are busy (from a message
// pumped by another render) starts threads of its own.
class CKeptWorkers {
public:
    static CKeptWorkers& Instance()
    {
        static CKeptWorkers workers;
        return workers;
    }

    ~CKeptWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bStopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // Runs work() once on each of n kept threads and returns at once; false,
    // with nothing started, when the threads are busy.
    bool Start(int n, const std::function<void()>& work)
    {
        std::lock_guard lock(m_mutex);
        if (m_bBusy)
            return false;
        m_bBusy = true;
        while (int(m_threads.size()) < n)
            m_threads.emplace_back([this] { Loop(); });
        m_pWork = &work;
        m_nWanted = n;
        m_nClaimed = 0;
        m_nRunning = n;
        ++m_nGeneration;
        m_wake.notify_all();
        return true;
    }

    // Takes back the runs of work() that no thread has begun yet and
    // returns their number.
    int Withdraw()
    {
        std::lock_guard lock(m_mutex);
        const int unclaimed = m_nWanted - m_nClaimed;
        m_nWanted = m_nClaimed;
        m_nRunning -= unclaimed;
        return unclaimed;
    }

    // Returns when every work() that Start began has returned.
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_nRunning == 0; });
        m_pWork = nullptr;
        m_bBusy = false;
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        std::uint64_t done = 0;  // the last generation this thread worked for
        for (;;) {
            m_wake.wait(lock, [&] { return m_bStopping || (m_nGeneration != done && m_nClaimed < m_nWanted); });
            if (m_bStopping)
                return;
            ++m_nClaimed;
            done = m_nGeneration;
            const std::function<void()>& work = *m_pWork;
            lock.unlock();
            work();
            lock.lock();
            if (--m_nRunning == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    const std::function<void()>* m_pWork = nullptr;
    int m_nWanted = 0, m_nClaimed = 0, m_nRunning = 0;
    std::uint64_t m_nGeneration = 0;
    bool m_bBusy = false, m_bStopping = false;
};

// From this many pixels up a render starts threads of its own. Kept threads
// wake within a fraction of a millisecond, where new ones on a busy machine
// wait for the scheduler's next tick (4 ms), which would be most of a
// dialog's preview. But once a render lasts longer, the scheduler serves
// threads that slept between renders later and less evenly than new ones:
// with every core also busy with other work, a 1080p or 4K render on kept
// threads took 1.2 to 1.5 times as long as on new ones, at 512 x 512 both
// took the same, and on a quiet machine the two differ by less than 5 %.
constexpr std::int64_t kOwnThreadsFrom = 512 * 512;

// work() on n threads: the kept ones for a render of fewer than
// kOwnThreadsFrom pixels when they are free, else new ones.
class CWorkerCrew {
public:
    CWorkerCrew(int n, std::int64_t pixels, const std::function<void()>& work)
    {
        m_bKept = pixels < kOwnThreadsFrom && CKeptWorkers::Instance().Start(n, work);
        if (!m_bKept) {
            m_threads.reserve(std::size_t(n));
            for (int t = 0; t < n; ++t)
                m_threads.emplace_back(work);
        }
    }
    // The runs of work() taken back before a thread began them.
    int Withdraw() { return m_bKept ? CKeptWorkers::Instance().Withdraw() : 0; }
    ~CWorkerCrew()
    {
        if (m_bKept)
            CKeptWorkers::Instance().Wait();
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    bool m_bKept = false;
    std::vector<std::thread> m_threads;
};

}  // namespace

void CParallelRows::RenderRows(CImageBuffer& image, int top, int bottom,
                               const std::function<void(int, std::uint8_t*)>& kernel,
                               const std::function<void(int)>& afterRow, bool pumpWhileWaiting)
{
    const int count = bottom - top;
    if (count <= 0)
        return;
    const int threads = std::min(ThreadCount(), count);
    if (threads <= 1) {
        for (int y = top; y < bottom && !g_bCancelRender; ++y) {
            kernel(y, image.Row(y));
            if (afterRow)
                afterRow(y - top + 1);
        }
        return;
    }
    CRowHandout rows(image, top, count, threads, kernel, afterRow || pumpWhileWaiting);
    const std::function<void()> work = [&rows] { rows.Work(); };
    CWorkerCrew crew(threads - 1, std::int64_t(count) * image.Width(), work);
    rows.Lead(
        afterRow,
        [pumpWhileWaiting] {
            if (pumpWhileWaiting)
                PumpWaitingMessages();
        },
        [&crew] { return crew.Withdraw(); });
}
