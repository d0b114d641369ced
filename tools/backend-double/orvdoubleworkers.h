#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads for work nobody waits for at once (writing and digesting stored parts): a task posted runs
// soon on one of them. Tasks still queued at destruction are dropped unrun.
class OrvDoubleWorkers
{
public:
    explicit OrvDoubleWorkers(int count);
    ~OrvDoubleWorkers();
    OrvDoubleWorkers(const OrvDoubleWorkers&) = delete;
    OrvDoubleWorkers& operator=(const OrvDoubleWorkers&) = delete;

    void post(std::function<void()> task);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
