#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include "backup/backupservices.h"
#include "backup/backupsnapshotdata.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "statemachine/istatemachine.h"

class QTimer;

namespace BackupStateId {
enum Id : quint8 { Idle = 0, StartSnapshot = 1, Index = 2, Upload = 3, FinishSnapshot = 4 };
}

// The backup engine's state machine, living on the backup thread. Holds the snapshot in
// progress; the states do all the work in their slots and entry steps, as each reply arrives.
// The 20 ms tick calls the current state's update() and never blocks the thread.
class BackupManagerWorker : public QObject, public IStateMachine
{
    Q_OBJECT
public:
    static constexpr int UPDATE_INTERVAL_MS = 20;

    explicit BackupManagerWorker(const BackupServices& services, QObject* parent = nullptr);
    ~BackupManagerWorker() override;

    void initStates();
    void cleanStates();

    BackupSnapshotData& snapshotData() { return m_snapshotData; }
    const BackupServices& services() const { return m_services; }
    QObject* uploadManager() const { return m_uploadManager; }

    // Helpers the states share: a notice to the desktop, a last-job value, the sleep guard.
    void sendNotice(IpcMessageType type, const QByteArray& payload = QByteArray());
    // Removes one of the service's own temporary files; a file already gone is no error.
    void removeTemporaryFile(const QString& path);

    // While a hold lasts, notices and temporary-file removals wait, in order, until the outermost
    // hold ends: a reply's own next request (the next batch's begin_upload, the jobs handed to
    // the upload thread) goes out before them. Every state's notices pass the same queue, so the
    // desktop sees them in the order they were made.
    class SideWorkHold
    {
    public:
        explicit SideWorkHold(BackupManagerWorker* worker);
        ~SideWorkHold();
        SideWorkHold(const SideWorkHold&) = delete;
        SideWorkHold& operator=(const SideWorkHold&) = delete;

    private:
        BackupManagerWorker* m_worker;
    };
    // Sends what the holds keep now, in order, while they go on; for a hold that would otherwise
    // last through long work (hashing the next batch).
    void releaseHeldSideWork();
    void setLastJobData(int key, const QVariant& value);
    void setLastJobData(const JobData& values);
    void beginLastJob(const JobData& values);
    void setAutoSleepDisabled();
    void setAutoSleepEnabled();
    // Records and jobs still with another thread when their state went away: kept, not freed,
    // since that thread may still write to them.
    void releaseInFlight(const QList<BackupFileData*>& records, const SnapshotJobList& jobs);
    // Frees what releaseInFlight() kept; only once no other thread can reach those records.
    void freeReleased();
    // Stops the upload thread this worker owns (after the backup thread has ended), so it can no
    // longer reach the back end, the storage facade or the released jobs.
    void stopUploads();
    // Has the next batch announced at once, when it was made ready while this one uploaded; false
    // when it is made at its turn. Only once every job of this batch is answered.
    bool sendPreparedBatch();
    // Every job of the batch being uploaded is with the upload thread, to be answered there.
    bool batchWithUploads() const;
    // Queues a call on the back-end communicator (a method callable from any thread).
    void callBackend(const char* method, QGenericArgument arg = QGenericArgument(nullptr));

public slots:
    void onThreadStarted();
    void onThreadFinished();
    void onUpdateTimeout();

private:
    void postNotice(const IpcMessage& message);

    QTimer* m_updateTimer = nullptr;
    BackupServices m_services;
    QObject* m_uploadManager = nullptr;
    bool m_ownsUploadManager = false;
    BackupSnapshotData m_snapshotData;
    QList<BackupFileData*> m_releasedRecords;
    SnapshotJobList m_releasedJobs;
    int m_sideWorkHolds = 0;
    QList<IpcMessage> m_heldNotices;
    QStringList m_heldRemovals;
};
