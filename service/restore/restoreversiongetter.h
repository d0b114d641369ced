#pragma once

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>

#include "filestorage/filestoragejobdata.h"
#include "restore/restorejob.h"

class RestoreManagerWorker;
class RestoreTargetFolders;

// Asks the back end for the parts of each job's version and downloads them through the storage
// transfer, at most five downloads at a time. The communicator sends part-list requests one at a
// time; a few are handed to it ahead, so the next goes out as an answer comes instead of after a
// round trip through this thread. Each one handed ahead keeps a download slot free for its
// answer, so no answer waits for a slot or is asked for again. A job leaves through
// jobProcessed when all its parts are on disk (error 0) or when something failed (error set).
// Lives on the restore thread; owns none of the jobs.
class RestoreVersionGetter : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_DOWNLOADS = 5;
    // Part-list requests handed to the communicator and not answered yet.
    static constexpr int PART_LISTS_AHEAD = 2;
    // A file of one part up to this size has its digest taken as it downloads.
    static constexpr quint64 DIGEST_WHILE_DOWNLOADING_BYTES = 1024 * 1024;

    // Given the folders of the restore, a base's download file is made here, in its target's
    // folder reached without a link, and handed over open.
    explicit RestoreVersionGetter(RestoreManagerWorker* worker, RestoreTargetFolders* folders = nullptr);
    ~RestoreVersionGetter() override;

    void addJob(RestoreJob* job);
    // Room for that many jobs, so that handing in a restore's files grows no table.
    void reserve(int jobs);
    // Asks for part lists while the budget allows, then makes the base files of those asked for.
    void update();

    int downloadsInFlight() const { return m_inFlight.size(); }

signals:
    void jobProcessed(RestoreJob* job);
    void jobDataDownloaded(quint64 dataSize);

public slots:
    void onBackupDownloadFileResponse(uint errorCode, QByteArray response);
    void onFileStorageJobFinished(FileStorageJobData jobData);

private:
    // The part-list requests the budget allows, handed over now; their base files wait.
    void askAhead();
    // The base files of the jobs asked for, made while their answers are on the way; off the
    // path from an answer or a download's end to the next transfer.
    void makeFilesAhead();
    void dropMadeFile(RestoreJob* job);
    QString baseNameOf(RestoreJob* job) const;
    bool readVersions(RestoreJob* job, const QByteArray& response);
    // Marks the versions that fit the budget as downloading and counts them in flight; their indexes.
    QList<int> claimDownloads(RestoreJob* job);
    void handOverDownloads(RestoreJob* job, const QList<int>& claimed);
    void failJob(RestoreJob* job, quint32 error, bool countSize);
    void removeJob(RestoreJob* job);

    QObject* m_backend;
    QObject* m_storage;
    QMetaMethod m_askPartList; // the back end's backupDownloadFile(QString,QString,uint)
    QMetaMethod m_addDownload; // the storage's addJob(FSJob*)
    RestoreManagerWorker* m_worker;
    RestoreTargetFolders* m_folders;
    QList<RestoreJob*> m_jobs;
    // Replies carry no request id; they come in the order asked. One entry per request handed
    // over, oldest first; a job that left meanwhile is null, its answer still due.
    QList<RestoreJob*> m_waitingJobs;
    // Per job a unique id for its downloads, so two jobs of the same path stay apart; its serial
    // number names the job's base file too.
    struct DownloadId
    {
        QString id; // serial:path
        QString serial;
    };
    QHash<RestoreJob*, DownloadId> m_downloadIds;
    QHash<QString, RestoreJob*> m_jobsById;
    quint64 m_serial = 0;
    // Downloads handed over and not yet ended: download id -> local file.
    QMultiHash<QString, QString> m_inFlight;
    struct MadeFile
    {
        int fd = -1; // -1: could not be made (logged); the job fails when its answer comes
        QString name;
    };
    QHash<RestoreJob*, MadeFile> m_madeFiles;
    QList<RestoreJob*> m_toMake;
};
