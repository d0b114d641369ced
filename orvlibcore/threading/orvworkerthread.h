#pragma once

#include <QSemaphore>
#include <QThread>

#include <functional>

// The one manager/worker pattern of both programs: a manager on the main thread owns a worker
// object and one of these threads. attach() moves the worker here and wires the thread's
// started()/finished() directly to the worker's start and finish slots; every call into the
// worker is then a queued QMetaObject::invokeMethod by method name, and its results come back
// as signals. The destructor asks the thread to quit and waits for it (60 s at most), so the
// finish slot has run before the manager deletes the worker.
class OrvWorkerThread : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned long DEFAULT_STOP_TIMEOUT_MS = 60000;

    explicit OrvWorkerThread(QObject* parent = nullptr);
    ~OrvWorkerThread() override;

    // startedSlot/finishedSlot are SLOT() signatures of the worker, or nullptr for none.
    // The worker must have no parent. Does not start the thread.
    void attach(QObject* worker, const char* startedSlot, const char* finishedSlot);

    // quit() and wait; false when the thread did not end in time.
    bool stopAndWait(unsigned long timeoutMs = DEFAULT_STOP_TIMEOUT_MS);

    // After start(): true once the worker's start slot has returned (at once if it had already),
    // false after timeoutMs. Lets the owner hold back whatever would reach the worker through
    // connections its start slot makes.
    bool waitUntilStarted(int timeoutMs = int(DEFAULT_STOP_TIMEOUT_MS));

    // For a worker on a thread another owner runs: finish (its finish slot, its deletion) runs on
    // that thread between two of its events while it runs, else right here.
    static void finishOnSharedThread(QObject* worker, const std::function<void()>& finish);

private:
    QSemaphore m_started;
};
