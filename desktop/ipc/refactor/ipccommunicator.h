#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/refactor/ipcrequest.h"

class IIpcClient;
class QTimer;

namespace service_refactor {

class IpcCommunicatorSync;

// IPC client built on request objects; the thread is the client. Public operations may be called
// from any thread and are dropped while the thread is not ready (before startUp() or after the
// loop ended). Back-end calls travel as IpcRequest objects that emit finished() once answered;
// sign-in, sign-out and the service's notices come out as signals of the communicator.
class IpcCommunicator : public QThread
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_RECONNECT_INTERVAL_MS = 3000;
    static constexpr unsigned long DEFAULT_STOP_TIMEOUT_MS = 60000;
    static constexpr int RECONNECT_ATTEMPTS = 3;

    explicit IpcCommunicator(int reconnectIntervalMs = DEFAULT_RECONNECT_INTERVAL_MS,
                             unsigned long stopTimeoutMs = DEFAULT_STOP_TIMEOUT_MS);
    ~IpcCommunicator() override;

    // Starts the thread and returns once it is ready to take calls.
    void startUp();
    // Ends the event loop; false when the thread did not finish in time.
    bool shutDown();

    void connect();
    void disconnect();
    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void logout();
    // Sends the request; its finished() follows the matching reply. Requests still waiting when
    // the service is given up for lost are released without finished().
    void send(const IpcRequestPtr& request);
    void driveGetCurrentState();
    void startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs);
    void sendClientInfo(const QString& deviceId);
    void getLastJobData();
    void setProxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void backupStartSnapshot(const BackupFileDataList& fileList, qint64 jobId);
    void restoreStart(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                      const RestoreFileDataList& files, bool preserveFileStruct);

signals:
    void connected();
    void disconnected();
    void error(uchar error);
    void loginResult(uint status, QString response, uint error);
    void loggedOut();
    void noConnection();
    void driveNotifications(DriveNotificationList notifications);
    void driveCurrentState(DriveNotificationList notifications);
    void backupIndexingStarted();
    void backupInProgress(uint filesToBackup);
    void backupUploadProgress(int progress, qlonglong estimatedTime, int completedFilesCount);
    void backupCompleted(uint filesCompleted, QDateTime date, uint errorCode);
    void lastJobData(JobData jobData);
    void startUpdaterResult(bool success);
    void restoreInProgress(uint filesToRestore);
    void restoreProgress(uint progress, qlonglong estimatedTime, uint completedFilesCount);
    void restoreCompleted(uint filesCompleted, QDateTime date, uint errorCode);
    void profileUpdate();

protected:
    void run() override;

private slots:
    void onConnected();
    void onDisconnected();
    void onMessageReceived(const IpcMessage& message);

private:
    friend class IpcCommunicatorSync;
    enum class LinkState { Idle, Connecting, Connected, Waiting, GaveUp, Closed };

    void connectSignalSlots();
    void connectSync();
    void disconnectSync();
    void loginSync(const QString& email, const QString& password);
    void loginSync(const QString& authToken);
    void logoutSync();
    void sendSync(const IpcRequestPtr& request);
    void driveGetCurrentStateSync();
    void startUpdaterSync(const QString& updaterFullPath, const QStringList& updaterArgs);
    void sendClientInfoSync(const QString& deviceId);
    void getLastJobDataSync();
    void setProxySettingsSync(const IOrvHttpProxy& proxy);
    void resetProxySettingsSync();
    void backupStartSnapshotSync(const BackupFileDataList& fileList, qint64 jobId);
    void restoreStartSync(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                          const RestoreFileDataList& files, bool preserveFileStruct);

    void sendMessage(const IpcMessage& message);
    void sendQueuedMessages();
    bool isClientConnected() const;
    bool processNotice(const IpcMessage& message);
    void onReconnectTimeout();

    std::atomic<bool> m_ready{false};
    IpcCommunicatorSync* m_sync = nullptr;
    QMutex m_mutex;
    IIpcClient* m_ipcClient = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    int m_reconnectAttempts = RECONNECT_ATTEMPTS;
    QList<IpcMessage> m_messageQueue;
    // Oldest first; a reply completes the oldest request of its own message type.
    QList<IpcRequestPtr> m_pendingRequests;
    int m_reconnectIntervalMs;
    unsigned long m_stopTimeoutMs;
    LinkState m_linkState = LinkState::Idle;
};

} // namespace service_refactor
