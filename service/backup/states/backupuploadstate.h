#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include "backup/snapshotjob.h"
#include "statemachine/istate.h"

class BackupManagerWorker;

// Uploads the jobs of one batch: deltas are made first by the rdiff manager, then every job goes
// through the upload manager. Each finished job is counted, its temporary files removed and the
// job freed; when the batch is done the index state takes the next one.
class BackupUploadState : public QObject, public IState
{
    Q_OBJECT
public:
    // Error code of every job of a request that failed as a whole.
    static constexpr quint32 BATCH_ERROR_CODE = 7676;

    explicit BackupUploadState(BackupManagerWorker* worker);
    ~BackupUploadState() override;

    void update() override;
    void onEnter() override;
    void onExit() override;

    // Every job of the batch still to be answered is with the upload thread (none at the rdiff
    // thread, which answers on this one).
    bool batchWithUploads() const;

private slots:
    void onRdiffDeltaJobCompleted(SnapshotJob* job);
    void onRdiffDeltaJobsCompleted(SnapshotJobList jobList);
    void onUploadPartCompleted(qulonglong partSize);
    void onUploadJobCompleted(SnapshotJob* job);
    void onUploadJobsCompleted(SnapshotJobList jobList);
    void onUploadBatchError(SnapshotJobList batch, uint errorCode, QByteArray response);
    void cleanRdiffFiles(SnapshotJob* job);

private:
    void prepareJobs();
    // Cleans, counts, frees; false when the job is not one of the batch (already finished).
    bool finishJob(SnapshotJob* job);
    void updateFinishedJob(SnapshotJob* job);
    void storeProgress(int percent, qint64 remaining);
    void switchWhenBatchDone();
    // True when these jobs are the batch's last: the next batch may then be announced first.
    bool endsBatch(const SnapshotJobList& jobs) const;
    // Made once: a connection made and undone at every switch cost the chain between two requests.
    void connectSignalSlots();
    void addJobsToUpload(const SnapshotJobList& jobs);

    BackupManagerWorker* m_managerWorker;
    QObject* m_uploadManager;
    QObject* m_rdiffManager;
    QMetaMethod m_addJobs; // the upload manager's, looked up once
    int m_lastProgress = 0;
    qint64 m_lastRemainingTime = -1;
    bool m_active = false;
    QSet<const SnapshotJob*> m_withRdiff; // handed to the rdiff thread, not back yet
};
