#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QSharedPointer>
#include <QThread>

#include <atomic>

namespace service_refactor {

// The thread pattern of the session-based managers: the manager is the thread; run() makes the
// working objects and a companion ("...Sync") that lives on this thread, then runs the event
// loop; public calls are queued to the companion by name. startUp() returns once the loop runs,
// shutDown() ends it. Subclasses call shutDown() in their destructor, before their fields go.
class ManagerThread : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned long SHUTDOWN_TIMEOUT_MS = 60000;
    static constexpr unsigned long STARTUP_POLL_MS = 20;

    ~ManagerThread() override;

    // Starts the thread with the inherited priority and returns once its event loop runs.
    virtual void startUp();
    // Ends the event loop; false when the thread did not end within the time-out.
    bool shutDown();

    bool isLoopRunning() const { return m_running; }

protected:
    ManagerThread();

    // Sets the running flag around the event loop.
    int runEventLoop();
    virtual void setRunning(bool running) { m_running = running; }

    std::atomic<bool> m_running{false};
};

// The companion of a manager, shared so that a queued call keeps it alive until it is posted.
template <typename Sync, typename Manager>
class SharedCompanion
{
public:
    void create(Manager* manager)
    {
        QSharedPointer<Sync> sync = QSharedPointer<Sync>::create(manager);
        QMutexLocker lock(&m_mutex);
        m_sync = sync;
    }
    void release()
    {
        QSharedPointer<Sync> last;
        QMutexLocker lock(&m_mutex);
        last.swap(m_sync);
    }
    // Empty while the thread does not run: a call then does nothing.
    QSharedPointer<Sync> get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sync;
    }

private:
    mutable QMutex m_mutex;
    QSharedPointer<Sync> m_sync;
};

} // namespace service_refactor
