#pragma once

#include <QObject>

#include "ipc/ipccommunicatorworker.h"

class OrvWorkerThread;

// The desktop application's one connection to the service. Request methods may be called from
// any thread: each posts a queued call to the worker on the IPC thread and returns at once.
// Answers and notices arrive later as signals on the thread that owns this object. Replies carry
// no request id (except backupGetFiles/searchInBackupAndDrive), so callers recognise their
// answer by the signal. disconnected() means the service stayed unreachable through three
// reconnection attempts; requests made meanwhile are dropped without an answer.
class IpcCommunicator : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned long DEFAULT_STOP_TIMEOUT_MS = 60000;

    explicit IpcCommunicator(QObject* parent = nullptr,
                             int reconnectIntervalMs = IpcCommunicatorWorker::DEFAULT_RECONNECT_INTERVAL_MS,
                             unsigned long stopTimeoutMs = DEFAULT_STOP_TIMEOUT_MS);
    ~IpcCommunicator() override;

    // (Re)starts the connection with a fresh budget of three reconnection attempts.
    void connect();
    // Closes the connection and cancels a scheduled reconnection; emits no disconnected().
    void disconnect();

    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void signUp(const QString& email, const QString& password, const QString& locale);
    // Virtual so the sign-out steps can be followed in the GUI's tests.
    virtual void logout();
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void getUserDevices();
    void getUserSpace();
    void registerDevice(const QString& deviceName);
    void backupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token);
    void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    void backupGetShortcuts(const QString& deviceId);
    void backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize, const QString& token);
    void backupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate, quint32 pageSize, const QString& token, int id);
    void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token, quint32 pageSize);
    void driveGetCurrentState();
    void backupStartSnapshot(BackupFileDataList fileList, qint64 jobId);
    void backupCompleteSnapshot();
    void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id);
    void restoreStart(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct);
    void fileGroupsExtensions();
    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void getLastJobData();
    void deleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate, const QString& token);
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId, quint32 snapshotDate);
    void sendClientInfo(const QString& deviceId);
    void supportCreateTicket(quint32 problemTypeId, const QString& subject, const QString& message, const QString& status);
    void supportGetTicketProblemTypes();
    void supportGetTickets(quint32 date);
    void supportMarkAsRead(const QSet<qint32>& messageIds);
    void supportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message);
    void backendSettings();
    void startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs);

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

private:
    IpcCommunicatorWorker* m_worker;
    OrvWorkerThread* m_thread;
    unsigned long m_stopTimeoutMs;
};
