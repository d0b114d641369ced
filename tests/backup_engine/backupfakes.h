/*
 * Records what the code under test asks for and leaves the answers to the test. No slot here emits
 * a signal: a test looks at the recorded calls and emits the matching response itself, at the
 * moment it chooses. The back-end and upload doubles can share one call log, which shows the order
 * of calls across both. Callbacks run inside the recorded call, after it has been noted.
 */
#pragma once

// Doubles of the service objects the backup states talk to, with the same slot and signal names.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

#include "backup/backupfiledata.h"
#include "backup/preparedbatchsend.h"
#include "backup/snapshotjob.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "platform/ipowerinhibitor.h"

class FakeClient : public QObject
{
    Q_OBJECT
public:
    QList<IpcMessage> sent;

    // Copies of the matching messages in sending order; empty when there are none.
    QList<IpcMessage> ofType(IpcMessageType type) const
    {
        QList<IpcMessage> out;
        for (const IpcMessage& m : sent)
            if (m.getType() == static_cast<quint16>(type))
                out.append(m);
        return out;
    }

    // The number of connections to the signal, so a test can see whether a state is listening.
    // receivers() is protected in QObject, hence this wrapper.
    int listeners() const { return receivers(SIGNAL(backupStartSnapshot(BackupFileDataList, qlonglong))); }

    // Called with each message as it is sent, as a desktop would read it.
    std::function<void(const IpcMessage&)> onSent;

public slots:
    void sendMessage(IpcMessage message)
    {
        sent.append(message);
        // Called after the message is stored, so the callback already finds it in sent.
        if (onSent)
            onSent(message);
    }

signals:
    void backupStartSnapshot(BackupFileDataList fileList, qlonglong jobId);
};

class FakeBackend : public QObject
{
    Q_OBJECT
public:
    QList<qulonglong> starts;
    int completes = 0;
    // One entry per call. The records are not copied, so later changes to them show here, and they
    // must still exist when a test reads them.
    QList<QList<BackupFileData*>> beginUploads;
    // Not owned; null turns logging off.
    QStringList* callLog = nullptr;
    // Called as each begin_upload is asked for, before the caller goes on.
    std::function<void()> onBeginUpload;

public slots:
    void backupSnapshotStart(qulonglong size)
    {
        starts.append(size);
        if (callLog)
            callLog->append(QStringLiteral("start"));
    }
    void backupSnapshotComplete()
    {
        ++completes;
        if (callLog)
            callLog->append(QStringLiteral("complete"));
    }
    void backupBeginUpload(const QList<BackupFileData*>& files)
    {
        beginUploads.append(files);
        // Runs before the caller regains control, so a test can change things in the middle of the
        // call.
        if (onBeginUpload)
            onBeginUpload();
    }

signals:
    // Signals are public in Qt, so a test can emit these from outside with any error code and
    // body.
    void backupSnapshotStartResponse(uint error, QByteArray response);
    void backupSnapshotCompleteResponse(uint error, QByteArray response);
    void backupBeginUploadResponse(uint error, QByteArray response);
};

// Signals only: a test reports finished delta and signature jobs by emitting them.
class FakeRdiff : public QObject
{
    Q_OBJECT
signals:
    void deltaJobCompleted(SnapshotJob* job);
    void deltaJobsCompleted(SnapshotJobList jobsList);
    void signatureJobsCompleted(QList<BackupFileData*> jobsList);
};

class FakeUpload : public QObject
{
    Q_OBJECT
public:
    // All jobs in one flat list, whether they came singly or as a batch.
    SnapshotJobList added;
    QStringList* callLog = nullptr;
    // Next batches offered to be sent as the last awaited job is reported; never claimed here.
    QList<PreparedBatchSendPtr> offers;

public slots:
    void sendBatchAfterJobs(PreparedBatchSendPtr next) { offers.append(next); }
    void addJob(SnapshotJob* job)
    {
        added.append(job);
        if (callLog)
            callLog->append(QStringLiteral("upload"));
    }
    void addJobs(SnapshotJobList jobs)
    {
        // A batch adds each of its jobs but a single log entry: three jobs give three more in
        // added and one "upload".
        added.append(jobs);
        if (callLog)
            callLog->append(QStringLiteral("upload"));
    }

signals:
    void partCompleted(qulonglong partSize);
    void jobCompleted(SnapshotJob* job);
    void jobsCompleted(SnapshotJobList jobList);
    void batchError(SnapshotJobList batch, uint errorCode, QByteArray response);
};

// Counts into integers owned by the test, which can still be read after the inhibitor is destroyed
// but must outlive it.
class CountingInhibitor : public IPowerInhibitor
{
public:
    explicit CountingInhibitor(int* acquired, int* released) : m_acquired(acquired), m_released(released) {}
    bool acquire(const QString&) override
    {
        // Every call counts, even when already held, and none is refused. Holds do not nest: after
        // two calls one release() is enough to end the hold.
        ++*m_acquired;
        m_held = true;
        return true;
    }
    void release() override
    {
        // Counted even when nothing is held, so surplus releases show up in the number.
        ++*m_released;
        m_held = false;
    }
    bool isHeld() const override { return m_held; }

private:
    int* m_acquired;
    int* m_released;
    bool m_held = false;
};
