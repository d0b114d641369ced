#pragma once

#include <QList>
#include <QObject>
#include <QSemaphore>

#include "communication/fsjob_refactor.h"
#include "httpmodule/iorvhttpproxy.h"
#include "managerthread.h"

class OrvNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

namespace service_refactor {

class FSCommunicator;

// Lives on the communicator's thread; receives its queued calls and its replies' progress.
class FSCommunicatorSync : public QObject
{
    Q_OBJECT
public:
    explicit FSCommunicatorSync(FSCommunicator* communicator) : m_communicator(communicator) {}

    friend class FSCommunicator;

private slots:
    void addJob(FSJobPtr job);
    void setProxySettings(IOrvHttpProxy proxy);
    void resetProxySettings();
    void onReadyRead();
    // The network layer reports a body being sent only as a running total.
    void onUploadProgress(qint64 bytesSent, qint64 bytesTotal);

private:
    FSCommunicator* m_communicator;
};

// Storage transfers of the session-based managers: PUT of files or parts, GET of files, at the
// storage addresses the back end hands out. Five uploads and five downloads hold a slot at a
// time; waiting jobs go out on a 200 ms tick; transport errors are tried again up to five
// times. Results come back through each job's own signals, emitted on this thread.
class FSCommunicator : public ManagerThread
{
    Q_OBJECT
    friend class FSCommunicatorSync;

public:
    static constexpr int SLOT_COUNT = 5;
    static constexpr int UPDATE_INTERVAL_MS = 200;
    static constexpr quint8 MAX_RETRIES = 5;
    static constexpr quint32 ERROR_NO_PART_NUMBER = 666;
    // Bounds what the network layer holds of a download before it reaches the disk.
    static constexpr qint64 DOWNLOAD_READ_BUFFER_BYTES = 1024 * 1024;

    FSCommunicator();
    ~FSCommunicator() override;

    // Take one slot without waiting; true when taken. None before startUp().
    bool hasFreeUploadSlot();
    bool hasFreeDownloadSlot();

    void addJob(const FSJobPtr& job);
    void setProxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();

    // Gives the job's slot back and emits its finished().
    void processFinishedJob(const FSJobPtr& job);

    static quint32 getUploadPart(QByteArray& data, const QString& filePath, quint32 partNumber, quint32 partSize);

protected:
    void run() override;

private slots:
    void onUpdateTimeout();
    void onRequestFinished(QNetworkReply* reply);

private:
    void addJobSync(const FSJobPtr& job);
    void setProxySettingsSync(const IOrvHttpProxy& proxy);
    void resetProxySettingsSync();
    void onReadyReadSync(QNetworkReply* reply);
    void onBytesWrittenSync(QNetworkReply* reply, qlonglong byteCount);

    QNetworkRequest makeRequest(const FSJobPtr& job) const;
    void processUploadJob(const FSJobPtr& job);
    void processDownloadJob(const FSJobPtr& job);
    void failDownloadWrite(QNetworkReply* reply, const FSJobPtr& job);
    void releaseSlot(quint8 type);
    static FSJobPtr jobOf(const QNetworkReply* reply);
    static int typeOf(const QNetworkReply* reply);

    SharedCompanion<FSCommunicatorSync, FSCommunicator> m_sync;
    QSemaphore m_uploadSlots{0};
    QSemaphore m_downloadSlots{0};
    QTimer* m_updateTimer = nullptr;
    OrvNetworkAccessManager* m_network = nullptr;
    QList<FSJobPtr> m_jobs;
};

} // namespace service_refactor
