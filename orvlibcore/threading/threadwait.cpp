/*
 * Waits in two stages, so a slow thread leaves a warning in the log before the unlimited wait.
 */
#include "threading/threadwait.h"

#include <QDebug>
#include <QThread>

namespace orv_threads {

void waitUntilEnded(QThread* thread, unsigned long timeoutMs, const char* name)
{
    if (thread->wait(timeoutMs))
        return;
    qWarning() << name << "thread did not stop within" << timeoutMs << "ms; waiting for it";
    thread->wait();
}

} // namespace orv_threads
