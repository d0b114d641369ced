#pragma once

#include <QList>

#include <functional>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"

class AppSleepManager;
class LastJobManager;
class QObject;
class TrackingManager;

// The service objects the backup engine talks to, handed in so tests can put fakes in their
// place. Connections and calls go by signature and method name:
// - clientCommunicator: signal backupStartSnapshot(BackupFileDataList,qlonglong), slot sendMessage(IpcMessage)
// - backendCommunicator: slots backupSnapshotStart(qulonglong), backupSnapshotComplete(),
//   backupBeginUpload(QList<BackupFileData*>); signals backupSnapshotStartResponse,
//   backupSnapshotCompleteResponse and backupBeginUploadResponse, all (uint,QByteArray)
// - rdiffManager: signals signatureJobsCompleted(QList<BackupFileData*>), deltaJobCompleted(SnapshotJob*),
//   deltaJobsCompleted(SnapshotJobList); its requests go through addSignatureJobs and addDeltaJobs
// - uploadManager: slots addJob(SnapshotJob*), addJobs(SnapshotJobList); signals partCompleted(qulonglong),
//   jobCompleted(SnapshotJob*), jobsCompleted(SnapshotJobList), batchError(SnapshotJobList,uint,QByteArray).
//   Null: the worker makes (and owns) an UploadManager on the service core's back end and storage.
// None of the given objects is owned; all must outlive the backup manager.
struct BackupServices
{
    QObject* clientCommunicator = nullptr;
    QObject* backendCommunicator = nullptr;
    QObject* rdiffManager = nullptr;
    QObject* uploadManager = nullptr;
    std::function<void(QList<BackupFileData*>)> addSignatureJobs;
    std::function<void(SnapshotJobList)> addDeltaJobs;
    // Made after the backup manager: null means the service core's, looked up when used.
    LastJobManager* lastJobManager = nullptr;
    AppSleepManager* appSleepManager = nullptr;
    TrackingManager* trackingManager = nullptr;

    LastJobManager* lastJob() const;
    AppSleepManager* sleepGuard() const;
    TrackingManager* tracking() const;

    // The service core's managers that exist when the backup manager is made.
    static BackupServices fromServCore();
};
