/*
 * Runs posted tasks on a fixed set of threads that share one bounded queue under one mutex.
 * Workers sleep on m_wake until a task or the stop flag arrives, and posters sleep on m_room until
 * a slot is free. A thread may also collect its posts in a thread-local list and release them
 * later.
 */
#include "orvdoubleworkers.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <utility>

// A limit below 1 becomes 1, since with 0 a post would find no room until shutdown.
OrvDoubleWorkers::OrvDoubleWorkers(int count, int maxQueued)
    : m_maxQueued(size_t(std::max(1, maxQueued)))
{
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { run(); });
}

OrvDoubleWorkers::~OrvDoubleWorkers()
{
    // Declared outside the locked block, so the dropped tasks are destroyed without the mutex
    // held.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
    m_room.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

namespace {

struct Held
{
    bool holding = false;
    std::vector<std::pair<OrvDoubleWorkers*, std::function<void()>>> tasks; // no workers: run here
};

Held& held()
{
    thread_local Held h;
    return h;
}

} // namespace

void OrvDoubleWorkers::holdPosts()
{
    held().holding = true;
}

void OrvDoubleWorkers::postHeld()
{
    Held& h = held();
    // The flag is cleared and the list emptied first, so a small task that posts reaches the queue
    // and cannot change the vector being walked.
    h.holding = false;
    std::vector<std::pair<OrvDoubleWorkers*, std::function<void()>>> tasks;
    tasks.swap(h.tasks);
    for (auto& t : tasks) {
        if (t.first)
            t.first->post(std::move(t.second));
        else
            t.second();
    }
}

void OrvDoubleWorkers::post(std::function<void()> task, bool small)
{
    Held& h = held();
    if (h.holding) {
        // A null owner marks a small task; outside a hold, small has no effect.
        h.tasks.emplace_back(small ? nullptr : this, std::move(task));
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_room.wait(lock, [this] { return m_stop || m_tasks.size() < m_maxQueued; });
        if (m_stop)
            return;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

// Counts waiting tasks, not those already running.
int OrvDoubleWorkers::queued()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_tasks.size());
}

void OrvDoubleWorkers::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        if (m_stop)
            break;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        m_room.notify_one();
        task();
        task = nullptr; // what it holds goes outside the lock
        lock.lock();
    }
    lock.unlock();
    OPENSSL_thread_stop();
}
