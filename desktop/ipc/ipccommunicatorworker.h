#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"

class IIpcClient;
class QTimer;

// The IPC thread's half of IpcCommunicator: owns the transport client, turns each request into
// one message (sent at once while connected, queued otherwise), reconnects after a loss and
// turns each incoming message into one signal. Every slot runs on the IPC thread.
class IpcCommunicatorWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_RECONNECT_INTERVAL_MS = 3000;
    static constexpr int RECONNECT_ATTEMPTS = 3;

    explicit IpcCommunicatorWorker(int reconnectIntervalMs = DEFAULT_RECONNECT_INTERVAL_MS);
    ~IpcCommunicatorWorker() override;

signals:
    void connected();
    void disconnected();
    void error(uchar error);
    void loginResult(uint errorCode, QString response);
    void signUpResult(uint errorCode, QString response);
    void changePasswordResult(uint errorCode, QString response);
    void logoutResult(uint errorCode, QString response);
    void userDevicesResult(uint errorCode, QString response);
    void userSpaceResult(uint errorCode, QString response);
    void registerDeviceResult(uint errorCode, QString response);
    void backupGetSnapshotDatesResult(uint errorCode, QString response);
    void backupAddShortcutsResult(uint errorCode, QString response);
    void backupGetShortcutsResult(uint errorCode, QString response);
    void backupDirStructResult(uint errorCode, QString response);
    void backupGetFilesResult(uint errorCode, QString response, int id);
    void backupFileVersionsResult(uint errorCode, QString response);
    void searchInBackupAndDriveResult(uint errorCode, QString response, qlonglong id);
    void backupSnapshotCompleteResult(uint errorCode, QString response);
    void fileGroupsExtensionsResult(uint errorCode, QString response);
    void deleteDirectoryResult(uint errorCode, QString response);
    void deleteBatchOfFilesResult(uint errorCode, QString response);
    void driveNotifications(DriveNotificationList list);
    void driveCurrentState(DriveNotificationList list);
    void backupIndexingStarted();
    void backupInProgress(uint filesToBackup);
    void backupUploadProgress(int progress, qlonglong estimatedTime, int completedFilesCount);
    void backupCompleted(uint filesCompleted, QDateTime date, uint errorCode);
    void lastJobData(JobData jobData);
    void startUpdaterResult(bool success);
    void restoreInProgress(uint filesToRestore);
    void restoreProgress(uint progress, qlonglong estimatedTime, uint completedFilesCount);
    void restoreCompleted(uint filesCompleted, QDateTime date, uint errorCode);
    void supportCreateTicketResult(uint errorCode, QString response);
    void supportGetTicketProblemTypesResult(uint errorCode, QString response);
    void supportGetTicketsResult(uint errorCode, QString response);
    void supportMarkAsReadResult(uint errorCode, QString response);
    void supportReplyToTicketResult(uint errorCode, QString response);
    void backendSettingsResult(uint errorCode, QString response);
    void profileUpdate();
    void noConnection();
    void authenticationError();

private slots:
    void onThreadStart();
    void onThreadFinish();

    void connect();
    void disconnect();

    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void signUp(const QString& email, const QString& password, const QString& locale);
    void logout();
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void getUserDevices();
    void getUserSpace();
    void registerDevice(const QString& deviceName);
    void backupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token);
    void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    void backupGetShortcuts(const QString& deviceId);
    void backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize, const QString& token);
    void backupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate, quint32 pageSize,
                        const QString& token, int id);
    void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                            quint32 pageSize);
    void driveGetCurrentState();
    void backupStartSnapshot(BackupFileDataList fileList, qint64 jobId);
    void backupCompleteSnapshot();
    void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id);
    void restoreStart(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                      const RestoreFileDataList& files, bool preserveFileStruct);
    void fileGroupsExtensions();
    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void getLastJobData();
    void deleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate,
                         const QString& token);
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                            quint32 snapshotDate);
    void sendClientInfo(const QString& deviceId);
    void supportCreateTicket(quint32 problemTypeId, const QString& subject, const QString& message,
                             const QString& status);
    void supportGetTicketProblemTypes();
    void supportGetTickets(quint32 date);
    void supportMarkAsRead(const QSet<qint32>& messageIds);
    void supportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message);
    void backendSettings();
    void startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs);

    void onConnected();
    void onDisconnected();
    void onError(quint8 errorCode);
    void onMessageReceived(IpcMessage message);
    void onReconnectTimeout();

private:
    // Connection states as the worker sees them; the client only knows connected or not.
    enum class LinkState { Idle, Connecting, Connected, Waiting, GaveUp, Closed };

    void connectSignalSlots();
    void sendRequest(IpcMessageType type, const QByteArray& payload = QByteArray());
    void sendQueuedMessages();
    bool isClientConnected() const;
    void dropUnreadable(quint16 type);

    IIpcClient* m_ipcClient = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    int m_reconnectAttempts = RECONNECT_ATTEMPTS;
    QList<IpcMessage> m_messageQueue;
    int m_reconnectIntervalMs;
    LinkState m_linkState = LinkState::Idle;
};
