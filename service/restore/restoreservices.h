#pragma once

class QObject;

// The service objects the restore engine talks to, handed in so tests can put fakes in their
// place. Connections and calls go by signature and method name:
// - clientCommunicator: signal restoreStart(QString,QString,QString,qlonglong,RestoreFileDataList,bool)
// - backendCommunicator: slot backupDownloadFile(QString,QString,uint),
//   signal backupDownloadFileResponse(uint,QByteArray)
// - fileStorage: slot addJob(FSJob*) (takes ownership), signals jobFinished(FileStorageJobData)
//   and dataDownloaded(quint64)
// None is owned; all must outlive the restore manager.
struct RestoreServices
{
    QObject* clientCommunicator = nullptr;
    QObject* backendCommunicator = nullptr;
    QObject* fileStorage = nullptr;
};
