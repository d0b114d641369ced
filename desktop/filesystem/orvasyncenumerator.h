#pragma once

#include <QMutex>
#include <QVector>

#include "filesystem/fsenumerationtask.h"
#include "filesystem/ifsscanner.h"

// Keeps listed folders current: on its thread it compares each requested folder with the disk
// and queues the change records; the model polls them. Newest request served first, newest
// result handed out first.
//
// addRequest(), takeResult(), restart() and stop() belong to the thread of the model whose
// indexes the tasks carry. The scanner thread works on the snapshot taken in addRequest()
// and never touches the model or its items.
class OrvAsyncEnumerator : public IFsScanner
{
    Q_OBJECT
public:
    static constexpr unsigned long IDLE_POLL_MS = 20;

    OrvAsyncEnumerator();
    ~OrvAsyncEnumerator() override;

    // Snapshots the folder item behind the task's index; a task whose index points to no item
    // is dropped.
    void addRequest(const FsEnumerationTask& task);
    // The newest result whose folder row still exists; found false and a default task if none.
    FsEnumerationTask takeResult(bool* found);

    void restart();
    void stop();

protected:
    void run() override;

private:
    QMutex m_requestMutex;
    QMutex m_resultMutex;
    QVector<FsEnumerationTask> m_requests;
    QVector<FsEnumerationTask> m_results;
};
