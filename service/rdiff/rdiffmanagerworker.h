#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "filestorage/filestoragejobdata.h"
#include "pathtags/tagmanager.h"
#include "restore/restorejob.h"
#include "threading/coalescedcall.h"

class FileStorageComm;
class QTimer;

// librsync work of the service, on RdiffManager's thread, started as work comes in (the 20 ms tick
// is a fallback): signatures and hashes of indexed files (a batch on a few threads), deltas
// against downloaded previous signatures (at most five downloads in flight) and the patching of
// restored files. Records are borrowed: they come in
// by queued call, go back by signal, and are never deleted here.
class RdiffManagerWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int UPDATE_INTERVAL_MS = 20;
    static constexpr int MAX_SIGNATURE_DOWNLOADS = 5;
    static constexpr int MAX_SIGNATURE_THREADS = 4; // signatures of one batch made side by side

    static constexpr int SIGNATURE_ERROR = 2345;
    static constexpr quint32 DELTA_NO_SIGNATURE_URL = 54321;
    static constexpr quint32 DELTA_DOWNLOAD_FAILED = 777;
    static constexpr quint32 DELTA_BUILD_FAILED = 12345;
    static constexpr quint32 PATCH_NO_BASE = 666;
    static constexpr quint32 PATCH_APPLY_FAILED = 777;
    static constexpr quint32 PATCH_REMOVE_BASE_FAILED = 444;
    static constexpr quint32 PATCH_MOVE_FAILED = 555;

    // The storage facade must outlive the worker; it is not owned.
    explicit RdiffManagerWorker(FileStorageComm* fileStorageComm);
    ~RdiffManagerWorker() override = default;

    // Names in the service's private temporary folder: <dir>/<md5 of path>_sig, _dwn_sig,
    // _delta. Empty when that folder is refused.
    static QString generateSignatureName(const QString& path);
    static QString generateSignatureDownName(const QString& path);
    static QString generateDeltaName(const QString& path);

    // Puts a signature file made for the record into it: name, size and digests. False, with a
    // SignatureError, when the file's digests cannot be taken.
    static bool recordSignature(BackupFileData& record, const QString& signatureName);
    // The same with the file's digests taken as it was written (lower-case hex; empty: none).
    static bool recordSignature(BackupFileData& record, const QString& signatureName, const QByteArray& md5,
                                const QByteArray& sha256);
    // The same for a signature kept in memory: the record carries the bytes, and no file name.
    static bool recordSignatureData(BackupFileData& record, const QByteArray& signature);
    // The record carries a signature made for it (in the read that took the file's digests).
    static bool signatureRecorded(const BackupFileData& record);
    // ... and its bytes, or its file, are still there.
    static bool hasSignature(const BackupFileData& record);

signals:
    void deltaJobCompleted(SnapshotJob* job);
    void deltaJobsCompleted(SnapshotJobList jobsList);
    void signatureJobsCompleted(QList<BackupFileData*> jobsList);
    void patchJobCompleted(RestoreJob* job);

private slots:
    void addDeltaJobs(SnapshotJobList jobsList);
    void addSignatureJobs(QList<BackupFileData*> jobsList);
    void addPatchJob(RestoreJob* job);
    void addPatchJobs(RestoreJobList jobs);
    void onThreadStarted();
    void onThreadFinished();
    void onUpdateTimeout();
    void onFSJobFinished(FileStorageJobData job);

private:
    // Runs the tick's work right after the current event, so work handed in does not wait for it.
    void scheduleUpdate();
    void listenToStorage(bool listen);
    void processSignatureJobs();
    void processDeltaJobs();
    void processDeltaJob(SnapshotJob* job, const QString& signatureFile);
    void processPatchJobs();
    quint32 patch(RestoreJob* job) const;
    SnapshotJob* getWaitingJobById(const QString& id) const;

    TagManager m_tagManager;
    QTimer* m_updateTimer = nullptr;
    FileStorageComm* m_fileStorageComm;
    QList<SnapshotJob*> m_waitingJobs;
    QList<SnapshotJob*> m_deltaJobs;
    QList<BackupFileData*> m_signatureJobs;
    QList<RestoreJob*> m_patchJobs;
    CoalescedCall m_scheduledUpdate;
    QMetaObject::Connection m_storageResults;
};
