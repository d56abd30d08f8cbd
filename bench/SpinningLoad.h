#pragma once

// Threads that keep every core busy while they live, as other programs on a
// busy machine would, so that a descheduled worker shows in a benchmark's
// times.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class CSpinningLoad {
public:
    explicit CSpinningLoad(int threads)
    {
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this] {
                std::uint64_t x = 1;
                while (!m_bStop.load(std::memory_order_relaxed))
                    benchmark::DoNotOptimize(x = x * 6364136223846793005u + 1);
            });
    }
    ~CSpinningLoad()
    {
        m_bStop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    CSpinningLoad(const CSpinningLoad&) = delete;
    CSpinningLoad& operator=(const CSpinningLoad&) = delete;

private:
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_threads;
};
