#pragma once

#include <QObject>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "restore/restorejob.h"

class FileStorageComm;
class OrvWorkerThread;
class RdiffManagerWorker;

// Facade of the rdiff worker. Calls may come from any thread and are queued to the worker;
// the signals are emitted on the worker's thread, so receivers connect queued. A record handed
// over stays its sender's, untouched by the sender until it comes back in a signal.
class RdiffManager : public QObject
{
    Q_OBJECT
public:
    // Signature downloads go through fileStorageComm, which must outlive this manager.
    explicit RdiffManager(FileStorageComm* fileStorageComm);
    ~RdiffManager() override;

    void addSignatureJobs(QList<BackupFileData*> jobs);
    void addDeltaJobs(SnapshotJobList jobs);
    void addPatchJobs(RestoreJobList jobs);
    void addPatchJob(RestoreJob* job);

signals:
    void deltaJobCompleted(SnapshotJob* job);
    void deltaJobsCompleted(SnapshotJobList jobsList);
    void signatureJobsCompleted(QList<BackupFileData*> jobsList);
    void patchJobCompleted(RestoreJob* job);

private:
    RdiffManagerWorker* m_worker;
    OrvWorkerThread* m_thread;
};
