#include "orvdoubleworkers.h"

#include <openssl/crypto.h>

OrvDoubleWorkers::OrvDoubleWorkers(int count)
{
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { run(); });
}

OrvDoubleWorkers::~OrvDoubleWorkers()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void OrvDoubleWorkers::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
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
        task();
        task = nullptr; // what it holds goes outside the lock
        lock.lock();
    }
    lock.unlock();
    OPENSSL_thread_stop();
}
