#include "threading/piecepipeline.h"

#include <algorithm>
#include <system_error>

PiecePipeline::PiecePipeline(int count, int maxThreads, std::function<void(int)> work)
    : m_count(std::max(count, 0)), m_work(std::move(work)), m_done(size_t(m_count), false)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(m_count, std::clamp(maxThreads, 1, cores));
    try {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
        // No more threads to be had: finish() does the work of the missing ones.
    }
}

PiecePipeline::~PiecePipeline()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void PiecePipeline::setOnProgress(std::function<void()> onProgress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onProgress = std::move(onProgress);
}

void PiecePipeline::makeAvailable(int pieces)
{
    int added = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (pieces <= m_available)
            return;
        added = std::min(pieces, m_count) - m_available;
        m_available += added;
    }
    // One thread woken per piece: waking them all would have the others preempt the caller for nothing.
    if (added >= int(m_threads.size()))
        m_changed.notify_all();
    else
        for (int i = 0; i < added; ++i)
            m_changed.notify_one();
}

int PiecePipeline::doneInOrder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_doneInOrder;
}

void PiecePipeline::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_next < m_available || m_next >= m_count; });
        if (m_stopping || m_next >= m_count)
            return;
        const int piece = m_next++;
        lock.unlock();
        m_work(piece);
        lock.lock();
        m_done[size_t(piece)] = true;
        const int before = m_doneInOrder;
        while (m_doneInOrder < m_count && m_done[size_t(m_doneInOrder)])
            ++m_doneInOrder;
        if (m_doneInOrder != before) {
            if (m_doneInOrder >= m_count)
                m_allDone.notify_all();
            if (m_onProgress) {
                // Outside the lock: the callback may ask for doneInOrder().
                const std::function<void()> onProgress = m_onProgress;
                lock.unlock();
                onProgress();
                lock.lock();
            }
        }
    }
}

void PiecePipeline::finish()
{
    makeAvailable(m_count);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Without threads of its own the pipeline's pieces are done here.
    while (m_threads.empty() && m_next < m_count) {
        const int piece = m_next++;
        lock.unlock();
        m_work(piece);
        lock.lock();
        m_done[size_t(piece)] = true;
        m_doneInOrder = piece + 1;
    }
    m_allDone.wait(lock, [this] { return m_doneInOrder >= m_count; });
}
