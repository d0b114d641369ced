#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMap>
#include <QNetworkProxy>
#include <QObject>
#include <QVector>

#include <memory>
#include <vector>

#include "filestorage/filestoragejobdata.h"
#include "filestorage/fsjob.h"
#include "filestorage/storageurlcache.h"
#include "filestorage/uploadpartresult.h"
#include "httpmodule/iorvhttpproxy.h"
#include "utils/utils.h"

class FSDownloadJob;
class FSUploadJob;
class StoragePartDevice;
class QFile;
class QNetworkAccessManager;
class QIODevice;
class QNetworkReply;
class OrvHttpConnections;
class QTimer;
class QUrl;

// Runs the storage transfers on FileStorageComm's thread: one PUT per upload part, one GET per
// download streamed to disk, five retries for network errors and stalls, exactly one report per
// job (uploadFinished for a part upload, jobFinished for any other), after which the job is deleted.
class FileStorageCommWorker : public QObject
{
    Q_OBJECT
    friend class FileStorageComm; // hands jobs in directly when on this thread
public:
    static constexpr int DEFAULT_UPDATE_INTERVAL_MS = 20;
    static constexpr int DEFAULT_MAINTENANCE_INTERVAL_MS = 15000;
    static constexpr qint64 DEFAULT_STALL_TIMEOUT_MS = 300000;
    static constexpr quint8 MAX_RETRY_COUNT = 4; // retried while the count is at most this
    static constexpr qint64 DOWNLOAD_READ_BUFFER_BYTES = 1024 * 1024; // per download, written as it arrives
    // dataDownloaded goes out per step of bytes, at least this often while data arrives; the rest
    // comes with a download's end (FileStorageJobDataField::DownloadedBytes).
    static constexpr quint64 PROGRESS_STEP_BYTES = 1024 * 1024;
    static constexpr qint64 PROGRESS_INTERVAL_MS = 100;
    static constexpr qint64 READ_CHUNK_BYTES = DOWNLOAD_READ_BUFFER_BYTES; // a reply drained in one read: each read wakes Qt's network thread
    // Qt runs all connections of one manager on one thread of its own and hands an upload to the
    // socket 16 KiB per turn of that thread's loop: transfers side by side each get a manager.
    static constexpr int NETWORK_MANAGERS = 5;
    static constexpr quint64 SPREAD_UPLOAD_BYTES = 1024 * 1024; // smaller uploads share the first
    static constexpr int SHORT_SORT = 16; // uploads started together sorted in place up to this many

    explicit FileStorageCommWorker(int updateIntervalMs = DEFAULT_UPDATE_INTERVAL_MS,
                                   int maintenanceIntervalMs = DEFAULT_MAINTENANCE_INTERVAL_MS,
                                   qint64 stallTimeoutMs = DEFAULT_STALL_TIMEOUT_MS);
    ~FileStorageCommWorker() override;

signals:
    void jobFinished(const FileStorageJobData& job);
    void uploadFinished(const UploadPartResult& result);
    void dataDownloaded(quint64 dataSize);

private slots:
    void onThreadStart();
    void onThreadFinish();
    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void addJob(FSJob* job);
    void addJobs(FSJobList jobs);
    void onUpdateTimeout();
    void onRequestFinished(QNetworkReply* reply);
    void onReadyRead();
    void onUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void noteUploadProgress(QNetworkReply* reply, qint64 bytesSent, qint64 bytesTotal);
    void onMaintenanceTimeout();

private:
    // What one part upload sends: bytes held in memory (a small file, its signature), or an open
    // device over its file range.
    struct UploadBody
    {
        QIODevice* device = nullptr; // owned until handed to the reply
        QByteArray bytes;
        qint64 size() const { return device ? device->size() : bytes.size(); }
    };
    // The job's body, open; false when it cannot be (the job is finished then).
    bool openUploadBody(FSUploadJob* job, UploadBody& body);
    void processUploadJob(FSUploadJob* job, const UploadBody& body);
    bool openDownloadFile(FSDownloadJob* job);
    void processDownloadJob(FSDownloadJob* job);
    // Starts the PUT of a body (a device is taken over by the reply) and tracks its reply.
    QNetworkReply* startUpload(FSJob* job, const QNetworkRequest& request, const UploadBody& body);
    // The transfers in flight: a reply, its job and when it last made progress. Kept here, not
    // as attributes of the request: those cost a table and boxed values per request and a
    // look-up through them for every piece of an answer.
    struct Transfer
    {
        QNetworkReply* reply;
        FSJob* job;
        qint64 touched; // ms since the epoch
    };
    void track(QNetworkReply* reply, FSJob* job);
    Transfer* transferOf(const QNetworkReply* reply);
    // Its job, no longer tracked; null when the reply was not.
    FSJob* untrack(const QNetworkReply* reply);
    FileStorageJobData prepareJobData(FSJob* job) const;

    QNetworkRequest makeRequest(FSJob* job);
    // Without a proxy, through connections of our own.
    bool sendsDirectly(const QUrl& url) const;
    // The manager with the fewest transfers in flight.
    QNetworkAccessManager* leastBusyManager() const;
    QNetworkAccessManager* managerFor(quint64 uploadBytes) const;
    void setProxyOnManagers();
    void completeReply(QNetworkReply* reply, FSJob* job);
    // The ETag header's value without its quotes.
    static QString etagOf(const QByteArray& header);
    void retryJob(FSJob* job, const char* reason);
    void finishJob(FSJob* job);
    // Digests of finished downloads, restarted for the next: setting one up anew cost each small
    // file's download as much as digesting its bytes.
    std::unique_ptr<Utils::StreamDigest> takeDigest();
    void keepDigest(std::unique_ptr<Utils::StreamDigest> digest);
    void discardDownloadFile(FSDownloadJob* job);
    void failDownloadWrite(QNetworkReply* reply, FSDownloadJob* job);
    // Writes what the reply holds to the job's file: bytes written, -1 when a write failed.
    qint64 writeAvailable(QNetworkReply* reply, FSDownloadJob* job);
    // All of it, or false with the job's ioErrno set.
    static bool writeFully(FSDownloadJob* job, const char* data, qint64 size);
    // What a failed write is reported with.
    static quint32 writeErrorCode(const FSDownloadJob* job);
    static QString writeErrorText(const FSDownloadJob* job);
    void declareDownloaded();
    static QString fileNameOf(const FSJob* job);

    const int m_updateIntervalMs;
    const int m_maintenanceIntervalMs;
    const qint64 m_stallTimeoutMs;

    QList<FSJob*> m_jobs;
    // A handful at a time (callers keep five of a kind in flight): searched in place.
    QVector<Transfer> m_transfers;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_maintenanceTimer = nullptr;
    QList<QNetworkAccessManager*> m_networkManagers;
    OrvHttpConnections* m_directClient = nullptr; // uploads, and plain downloads, without a proxy
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
    StorageUrlCache m_urls; // every part parsed its address's origin anew
    QByteArray m_readBuffer;
    static constexpr size_t MAX_SPARE_DIGESTS = 8;
    std::vector<std::unique_ptr<Utils::StreamDigest>> m_spareDigests;
    quint64 m_undeclaredBytes = 0; // written, not yet announced with dataDownloaded
    QElapsedTimer m_sinceProgress;
    bool m_stopping = false;
};
