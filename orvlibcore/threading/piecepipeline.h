#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs work(i) once for every piece i in [0, count) on threads of its own while the caller goes
// on: a piece starts once the caller has made it available, so the pieces of a buffer can be
// worked on while the rest of it is still being filled, or sent while the rest is being made.
// Each call writes only its own piece.
class PiecePipeline
{
public:
    PiecePipeline(int count, int maxThreads, std::function<void(int)> work);
    // Pieces not started are skipped; waits for those running.
    ~PiecePipeline();

    PiecePipeline(const PiecePipeline&) = delete;
    PiecePipeline& operator=(const PiecePipeline&) = delete;

    // Called on a worker thread each time the count of leading pieces done grows; set it before
    // making pieces available.
    void setOnProgress(std::function<void()> onProgress);
    // Pieces below this index may start.
    void makeAvailable(int pieces);
    // The count of leading pieces done: [0, doneInOrder()) are finished.
    int doneInOrder() const;
    int count() const { return m_count; }
    // Makes all available and returns when all are done.
    void finish();

private:
    void run();

    const int m_count;
    const std::function<void(int)> m_work;
    std::function<void()> m_onProgress;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // pieces made available, or stopping
    std::condition_variable m_allDone;
    std::vector<bool> m_done;
    int m_available = 0;
    int m_next = 0;
    int m_doneInOrder = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
