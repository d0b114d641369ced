#pragma once

#include <QObject>

#include "restore/restorejob.h"

class OrvWorkerThread;
class RestoreIntegrityCheckerWorker;

// Checks restored files on a thread of its own, one at a time in the order given. jobProcessed
// is emitted on that thread: receivers in the restore thread connect queued.
class RestoreIntegrityChecker : public QObject
{
    Q_OBJECT
public:
    explicit RestoreIntegrityChecker(QObject* parent = nullptr);
    ~RestoreIntegrityChecker() override;

    void addJob(RestoreJob* job);

signals:
    void jobProcessed(RestoreJob* job);

private:
    RestoreIntegrityCheckerWorker* m_worker;
    OrvWorkerThread* m_thread;
};
