/*
 * Stops a job by clearing the flag before the wait, so that a run() polling it can return.
 */
#include "filesystem/onejobthread.h"

#include "threading/threadwait.h"

OneJobThread::OneJobThread(QObject* parent)
    : QThread(parent)
{
}

void OneJobThread::stopJob(unsigned long timeoutMs)
{
    m_running = false;
    wait(timeoutMs);
}

void OneJobThread::stopJobAndEnd(unsigned long timeoutMs, const char* name)
{
    m_running = false;
    orv_threads::waitUntilEnded(this, timeoutMs, name);
}
