#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QObject>

#include "berequest.h"
#include "communication/iclientrequesthandler.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "managerthread.h"

class IpcManager;

namespace service_refactor {

class BESessionManager;
class ClientCommunicator;

// Lives on the dispatcher's thread and hands messages to its IPC endpoint.
class ClientCommunicatorSync : public QObject
{
    Q_OBJECT
public:
    explicit ClientCommunicatorSync(ClientCommunicator* communicator) : m_communicator(communicator) {}

private slots:
    void sendMessage(IpcMessage message);

private:
    ClientCommunicator* m_communicator;
};

// The desktop application's requests answered through the session manager: every back-end
// reply carries the back end's HTTP status and body, and in its message status the request's
// own error code (9999 without a session). The IPC endpoint runs on this thread; the handlers run
// on the thread that created the dispatcher. Requests are decoded by the service's one request
// dispatcher, so a payload that does not parse is dropped unanswered.
class ClientCommunicator : public ManagerThread, private IClientRequestHandler
{
    Q_OBJECT
    friend class ClientCommunicatorSync;

public:
    // The session manager is not owned and must be started before startUp().
    explicit ClientCommunicator(BESessionManager* sessionManager);
    ~ClientCommunicator() override;

    // Without a session manager, logs an error and starts nothing.
    void startUp() override;

    // From any thread; dropped while the dispatcher's thread does not run.
    void sendMessage(const IpcMessage& message);

signals:
    void clientConnected();
    void clientError(quint8 error);
    void serverError(quint8 error);
    void clientDisconnected();
    void driveCurrentState();
    void backupStartSnapshot(BackupFileDataList fileList, qlonglong jobId);
    void restoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                      RestoreFileDataList files, bool preserveFileStruct);

protected:
    void run() override;
    void setRunning(bool running) override;

private slots:
    void onIpcMessageReceived(IpcMessage message);
    void onBERequestFinished(BERequestPtr request);
    void onBELoginResult(uint status, QByteArray response, uint errorCode);
    void onBELoggedOut();
    void onUpdaterDone(bool success);

private:
    void sendMessageSync(const IpcMessage& message);
    void sendBERequest(const BERequestPtr& request, IpcMessageType type);

    // IClientRequestHandler
    void login(const QString& email, const QString& password) override;
    void loginToken(const QString& authToken) override;
    void signUp(const QString& email, const QString& password, const QString& locale) override;
    void logout() override;
    void changePassword(const QString& oldPassword, const QString& newPassword) override;
    void getUserDevices() override;
    void getUserSpace() override;
    void registerDevice(const QString& deviceName) override;
    void backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token) override;
    void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts) override;
    void backupGetShortcuts(const QString& deviceId) override;
    void backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize, const QString& token) override;
    void backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate, uint pageSize,
                        const QString& token, int id) override;
    void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                            uint pageSize) override;
    void backupSnapshotComplete() override;
    void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id) override;
    void fileGroupsExtensions() override;
    void deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate,
                         const QString& token) override;
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                            uint snapshotDate) override;
    void supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                             const QString& status) override;
    void supportGetTicketProblemTypes() override;
    void supportGetTickets(uint date) override;
    void supportMarkAsRead(const QSet<qint32>& messageIds) override;
    void supportReplyToTicket(uint ticketId, const QString& subject, const QString& message) override;
    void backendSettings() override;
    void backendProxySettings(const IOrvHttpProxy& proxy) override;
    void backendResetProxySettings() override;
    void setAccessId(const QString& accessId) override;
    void storageProxySettings(const IOrvHttpProxy& proxy) override;
    void storageResetProxySettings() override;
    void setTrackingClientId(const QString& clientId) override;
    void driveCurrentStateRequested() override;
    void backupStartSnapshotRequested(const BackupFileDataList& files, qint64 jobId) override;
    void restoreStartRequested(const QString& location, const QString& deviceId, const QString& deviceName,
                               qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct) override;
    void answerLastJobData() override;
    void startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs) override;

    ClientCommunicatorSync* m_sync = nullptr;
    QMutex m_mutex;
    IpcManager* m_ipcManager = nullptr;
    BESessionManager* m_sessionManager;
    QMetaObject::Connection m_loginResultConnection;
    QMetaObject::Connection m_loggedOutConnection;
};

} // namespace service_refactor
