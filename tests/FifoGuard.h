#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A FIFO at a path, for tests of code that must not wait on one. Should a
// reader or a writer still be waiting on it when the time is up, the guard
// opens the FIFO itself, which lets the waiting call go on and end the test,
// and remembers that it had to.
class CFifoGuard {
public:
    CFifoGuard(const std::string& path, std::chrono::seconds timeout);
    ~CFifoGuard();

    bool Made() const { return m_made; }
    // Whether the time ran out while the guard stood, as it does when
    // something waits on the FIFO.
    bool Tripped() const { return m_tripped; }
    // Whether the path still names a FIFO.
    bool StillAFifo() const;

private:
    void Watch(std::chrono::seconds timeout);

    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_tripped{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watcher;
};
