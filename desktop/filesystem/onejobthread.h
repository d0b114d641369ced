#pragma once

#include <QThread>

#include <atomic>

// Base of the threads that carry out one job at a time in run(). The running flag is set when
// a job is started, before the thread runs, so a stop right after a start cannot miss the job;
// run() checks keepRunning() between steps and calls jobDone() at its end.
class OneJobThread : public QThread
{
    Q_OBJECT
public:
    explicit OneJobThread(QObject* parent = nullptr);

    bool isBusy() const { return m_running; }

protected:
    // False while a job runs. Else waits for a previous run still returning (start() would be
    // ignored meanwhile), sets the flag and lets the caller store the job, then starts the
    // thread with the caller's priority.
    template <typename StoreJob>
    bool startJob(StoreJob storeJob)
    {
        if (m_running)
            return false;
        wait();
        m_running = true;
        storeJob();
        QThread::start(QThread::InheritPriority);
        return true;
    }
    bool keepRunning() const { return m_running; }
    void jobDone() { m_running = false; }
    // Clears the flag and waits for the thread at most timeoutMs.
    void stopJob(unsigned long timeoutMs);
    // For destructors: clears the flag and waits, past the timeout without limit.
    void stopJobAndEnd(unsigned long timeoutMs, const char* name);

private:
    std::atomic_bool m_running{false};
};
