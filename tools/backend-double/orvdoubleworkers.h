#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads for work nobody waits for at once (writing and digesting stored parts): a task posted runs
// soon on one of them. A post waits while maxQueued tasks are queued, so what the tasks hold (part bodies
// answered before they are written) stays bounded when the disk is slower than the uploads. Tasks still
// queued at destruction are dropped unrun.
class OrvDoubleWorkers
{
public:
    explicit OrvDoubleWorkers(int count, int maxQueued = 16);
    ~OrvDoubleWorkers();
    OrvDoubleWorkers(const OrvDoubleWorkers&) = delete;
    OrvDoubleWorkers& operator=(const OrvDoubleWorkers&) = delete;

    // small: the task is short (a small part's write and digest); held, it runs on the holding
    // thread itself once the answer is out, which costs less than waking a worker for it.
    void post(std::function<void()> task, bool small = false);
    int queued();

    // While a thread holds, what it posts waits on it until postHeld(): a request's tasks go to
    // the workers once its answer went out, so the answer does not wait for a worker's wake-up.
    static void holdPosts();
    // Posts what the calling thread held, in order (a small task runs right here), and ends the
    // holding.
    static void postHeld();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_room;
    std::deque<std::function<void()>> m_tasks;
    const size_t m_maxQueued;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
