#pragma once

class AppSleepManager;
class LastJobManager;
class QObject;
class RdiffManager;

// The service objects the restore engine talks to, handed in so tests can put fakes in their
// place. Connections and calls go by signature and method name:
// - clientCommunicator: signal restoreStart(QString,QString,QString,qlonglong,RestoreFileDataList,bool),
//   slot sendMessage(IpcMessage)
// - backendCommunicator: slots backupDownloadFile(QString,QString,uint) and dropPartListAnswers(),
//   signal backupDownloadFileResponse(uint,QByteArray)
// - fileStorage: slot addJob(FSJob*) (takes ownership), signals jobFinished(FileStorageJobData)
//   and dataDownloaded(quint64)
// - rdiffManager: addPatchJobs(RestoreJobList), signal patchJobCompleted(RestoreJob*)
// None is owned; all must outlive the restore manager.
struct RestoreServices
{
    QObject* clientCommunicator = nullptr;
    QObject* backendCommunicator = nullptr;
    QObject* fileStorage = nullptr;
    RdiffManager* rdiffManager = nullptr;
    // The last-job store and the sleep guard are made after the restore manager; null here
    // means: take the service core's when used.
    LastJobManager* lastJobManager = nullptr;
    AppSleepManager* appSleepManager = nullptr;

    LastJobManager* lastJob() const;
    AppSleepManager* sleepGuard() const;

    // The service core's managers that exist when the restore manager is made.
    static RestoreServices fromServCore();
};
