#pragma once

#include <QByteArray>
#include <QObject>

#include "backup/preparedbatchsend.h"
#include "backup/snapshotjob.h"

class OrvWorkerThread;
class UploadManagerWorker;

// Facade of the upload worker: lives on the thread that makes it (the backup worker's), runs the
// worker on the storage facade's thread (or, for storage doubles, on a thread of its own) and
// queues every call to it by method name. The four signals are the worker's, emitted on the
// worker's thread; connect to them queued from other threads.
//
// By default it uses the service core's BackendCommunicator and FileStorageComm. Any objects with
// the same slots and signals will do in their place, which lets tests put doubles in.
class UploadManager : public QObject
{
    Q_OBJECT
public:
    explicit UploadManager(QObject* parent = nullptr);
    UploadManager(QObject* backendComm, QObject* fileStorageComm, QObject* parent = nullptr);
    // Stops the worker (its own thread: 60 s at most). Jobs not reported by then are not freed here.
    ~UploadManager() override;

    static void registerMetaTypes();

public slots:
    void addJob(SnapshotJob* job);
    void addJobs(SnapshotJobList jobs);
    // See UploadManagerWorker::sendBatchAfterJobs; queued after the jobs handed in before it.
    void sendBatchAfterJobs(PreparedBatchSendPtr next);

signals:
    void partCompleted(qulonglong partSize);
    void jobCompleted(SnapshotJob* job);
    void jobsCompleted(SnapshotJobList jobList);
    void batchError(SnapshotJobList batch, uint errorCode, QByteArray response);

private:
    UploadManagerWorker* m_worker;
    OrvWorkerThread* m_thread = nullptr; // null while the worker shares the storage thread
};
