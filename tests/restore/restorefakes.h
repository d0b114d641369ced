#pragma once

// Stand-ins for the service objects the restore engine talks to by signature.

#include <QObject>
#include <QStringList>

#include <functional>

#include "filestorage/filestoragejobdata.h"
#include "filestorage/fsdownloadjob.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"

class FakeClientCommunicator : public QObject
{
    Q_OBJECT
public:
    QList<IpcMessage> messages; // every notice sent, in order

    // Called with each notice as it is sent, as a desktop would read it.
    std::function<void(const IpcMessage&)> onSent;

public slots:
    void sendMessage(IpcMessage message)
    {
        messages.append(message);
        if (onSent)
            onSent(message);
    }

public:
    int listeners() const
    {
        return receivers(SIGNAL(restoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)));
    }

signals:
    void restoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                      RestoreFileDataList files, bool preserveFileStruct);
};

class FakeBackend : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        QString deviceId;
        QString path;
        uint snapshotDate;
    };
    QList<Call> calls;
    int drops = 0; // dropPartListAnswers calls

public slots:
    void backupDownloadFile(const QString& deviceId, const QString& absItemName, uint snapshotDate)
    {
        calls.append({deviceId, absItemName, snapshotDate});
    }
    void dropPartListAnswers() { ++drops; }

signals:
    void backupDownloadFileResponse(uint error, QByteArray response);
};

class FakeStorage : public QObject
{
    Q_OBJECT
public:
    ~FakeStorage() override { qDeleteAll(jobs); }

    QList<FSDownloadJob*> jobs; // every job handed over, in order; owned here

    // Reports the end of a handed-over download, as the storage transfer would.
    // bytes: those the end carries that no dataDownloaded notice counted (0: none).
    void finish(int index, quint32 error = 0, quint32 status = 200, quint64 bytes = 0)
    {
        const FSDownloadJob* job = jobs.at(index);
        FileStorageJobData data;
        if (bytes != 0)
            data.insert(FileStorageJobDataField::DownloadedBytes, qulonglong(bytes));
        data.insert(FileStorageJobDataField::Type, int(job->type));
        data.insert(FileStorageJobDataField::Id, job->id);
        data.insert(FileStorageJobDataField::StatusCode, status);
        data.insert(FileStorageJobDataField::ErrorCode, error);
        data.insert(FileStorageJobDataField::FileName, job->fileName);
        emit jobFinished(data);
    }

public slots:
    void addJob(FSJob* job) { jobs.append(static_cast<FSDownloadJob*>(job)); }

signals:
    void jobFinished(const FileStorageJobData& job);
    void dataDownloaded(quint64 dataSize);
};
