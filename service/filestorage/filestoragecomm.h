#pragma once

#include <QObject>

#include "filestorage/filestoragejobdata.h"
#include "filestorage/fsjob.h"
#include "filestorage/filestoragecommworker.h"
#include "httpmodule/iorvhttpproxy.h"

class OrvWorkerThread;
class QThread;

// Storage transfers of the service. Every call may come from any thread and is queued to the
// worker's thread; from addJob/addJobs on the storage side owns the job, reports it exactly once
// and then deletes it: a part upload through uploadFinished, any other job through jobFinished (a
// broadcast: each consumer keeps only its own job type, key 0). The timer intervals are
// parameters so tests can run the stall logic in seconds.
class FileStorageComm : public QObject
{
    Q_OBJECT
public:
    explicit FileStorageComm(int updateIntervalMs = FileStorageCommWorker::DEFAULT_UPDATE_INTERVAL_MS,
                             int maintenanceIntervalMs = FileStorageCommWorker::DEFAULT_MAINTENANCE_INTERVAL_MS,
                             qint64 stallTimeoutMs = FileStorageCommWorker::DEFAULT_STALL_TIMEOUT_MS);
    // On a thread another owner runs (started, and ending only after this is deleted): the back
    // end's, so that an upload pass's request, its answer and its part transfers stay on one
    // thread instead of waking another for each. Restore downloads (FSJobType::FileDownload) go
    // to a worker on a thread of their own: each small file's transfer would otherwise hold up
    // the part-list answers of the restore on that thread.
    explicit FileStorageComm(QThread* shared);
    ~FileStorageComm() override;

    // The thread the transfers run on; the upload worker shares it, so that its part hand-overs
    // and their results stay on one thread.
    QThread* transferThread() const;

public slots:
    void addJob(FSJob* job);
    void addJobs(FSJobList jobs);
    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();

signals:
    void jobFinished(const FileStorageJobData& job);
    void uploadFinished(const UploadPartResult& result);
    void dataDownloaded(quint64 dataSize);

private:
    static void registerTypes();
    void connectSignalSlots(FileStorageCommWorker* worker);
    static void handTo(FileStorageCommWorker* worker, const FSJobList& jobs);

    FileStorageCommWorker* m_worker;
    OrvWorkerThread* m_thread = nullptr; // own thread; none when shared
    QThread* m_shared = nullptr;
    // With a shared thread only: restore downloads, on a thread of their own.
    FileStorageCommWorker* m_downloadWorker = nullptr;
    OrvWorkerThread* m_downloadThread = nullptr;
};
