#include "threading/orvworkerthread.h"

#include "utils/utils.h"

OrvWorkerThread::OrvWorkerThread(QObject* parent)
    : QThread(parent)
{
}

OrvWorkerThread::~OrvWorkerThread()
{
    stopAndWait();
}

void OrvWorkerThread::attach(QObject* worker, const char* startedSlot, const char* finishedSlot)
{
    Q_ASSERT(worker && !worker->parent());
    worker->moveToThread(this);
    // Direct: the slots run on this thread, right as it starts and right before it ends.
    if (startedSlot)
        connect(this, SIGNAL(started()), worker, startedSlot, Qt::DirectConnection);
    if (finishedSlot)
        connect(this, SIGNAL(finished()), worker, finishedSlot, Qt::DirectConnection);
    // After the finish slot, before wait() returns: the worker may have hashed.
    connect(this, &QThread::finished, this, [] { Utils::releaseThreadDigestState(); }, Qt::DirectConnection);
    // Connected after the start slot, so it runs once that slot has returned.
    connect(this, &QThread::started, this, [this] { m_started.release(); }, Qt::DirectConnection);
}

bool OrvWorkerThread::stopAndWait(unsigned long timeoutMs)
{
    if (!isRunning())
        return true;
    quit();
    return wait(timeoutMs);
}

bool OrvWorkerThread::waitUntilStarted(int timeoutMs)
{
    if (!m_started.tryAcquire(1, timeoutMs))
        return false;
    m_started.release(); // stays true for later calls
    return true;
}

void OrvWorkerThread::finishOnSharedThread(QObject* worker, const std::function<void()>& finish)
{
    QThread* shared = worker->thread();
    if (shared && shared->isRunning() && shared != QThread::currentThread())
        QMetaObject::invokeMethod(worker, finish, Qt::BlockingQueuedConnection);
    else
        finish();
}
