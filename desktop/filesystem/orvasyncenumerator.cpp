#include "filesystem/orvasyncenumerator.h"

#include "filesystem/fswalkerlinux.h"
#include "filesystem/orvfsitem.h"

#include <utility>

OrvAsyncEnumerator::OrvAsyncEnumerator()
    : IFsScanner(nullptr)
{
}

OrvAsyncEnumerator::~OrvAsyncEnumerator()
{
    stop();
}

void OrvAsyncEnumerator::addRequest(const FsEnumerationTask& task)
{
    const QPersistentModelIndex index = task.getFolderIndex();
    const auto* folder = index.isValid() ? static_cast<const OrvFsItem*>(index.internalPointer())
                                         : nullptr;
    if (!folder)
        return;
    // A task of our own, so that nothing the caller keeps is shared with the scanner thread.
    FsEnumerationTask request(index);
    request.setSnapshot(FsFolderSnapshot::fromItem(folder));
    QMutexLocker locker(&m_requestMutex);
    m_requests.append(std::move(request));
}

FsEnumerationTask OrvAsyncEnumerator::takeResult(bool* found)
{
    QMutexLocker locker(&m_resultMutex);
    while (!m_results.isEmpty()) {
        FsEnumerationTask task = m_results.takeLast();
        // The row may have gone while its folder was compared.
        if (task.getFolderIndex().isValid() && task.getFolderIndex().internalPointer()) {
            if (found)
                *found = true;
            return task;
        }
    }
    if (found)
        *found = false;
    return FsEnumerationTask();
}

void OrvAsyncEnumerator::restart()
{
    stop();
    // Set before start(): a stop() right after restart() must not be undone by the new run.
    setRunningFlag(true);
    start(QThread::InheritPriority);
}

void OrvAsyncEnumerator::stop()
{
    stopAndWait();
    {
        QMutexLocker locker(&m_requestMutex);
        m_requests.clear();
    }
    QMutexLocker locker(&m_resultMutex);
    m_results.clear();
}

void OrvAsyncEnumerator::run()
{
    while (runningFlag()) {
        FsEnumerationTask task;
        bool haveTask = false;
        {
            QMutexLocker locker(&m_requestMutex);
            if (!m_requests.isEmpty()) {
                task = m_requests.takeLast();
                haveTask = true;
            }
        }
        if (!haveTask) {
            QThread::msleep(IDLE_POLL_MS);
            continue;
        }
        task.setRecords(FsWalkerLinux::listChanges(this, task.getSnapshot()));
        // Moved, never copied: the model index inside must not lose its last reference here.
        QMutexLocker locker(&m_resultMutex);
        m_results.append(std::move(task));
    }
}
