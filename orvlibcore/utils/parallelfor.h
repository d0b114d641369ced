#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// Calls work(i) once for every i in [0, count), on at most maxThreads threads, the caller's among
// them; returns when all are done. Each call writes only its own slot of the caller's results.
template <typename Work>
void parallelFor(int count, int maxThreads, Work work)
{
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    const int threads = std::min(count, std::clamp(maxThreads, 1, int(std::max(1u, std::thread::hardware_concurrency()))));
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < threads; ++i)
            pool.emplace_back(run);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one share the work.
    }
    run();
    for (std::thread& t : pool)
        t.join();
}
