#pragma once

#include <QObject>

#include "communication/iclientrequesthandler.h"
#include "ipc/ipcmessage.h"

class IpcManager;

// Lives on the client communicator's thread: owns the IPC endpoint once listening starts,
// dispatches the current client's requests and turns the back end's answers into replies.
class ClientCommunicatorWorker : public QObject, private IClientRequestHandler
{
    Q_OBJECT
public:
    ClientCommunicatorWorker();
    ~ClientCommunicatorWorker() override;

signals:
    void clientConnected();
    void clientError(uchar error);
    void serverError(uchar error);
    void clientDisconnected();
    void driveCurrentState();
    void backupStartSnapshot(BackupFileDataList fileList, qlonglong jobId);
    void restoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                      RestoreFileDataList files, bool preserveFileStruct);

private slots:
    void onThreadStart();
    void onThreadFinish();
    // Creates the endpoint; called once every manager of the service exists.
    void startListening(QString serverName);
    void sendMessage(IpcMessage message);

    void onLoginResponse(uint error, QByteArray response);
    void onSignUpResponse(uint error, QByteArray response);
    void onChangePasswordResponse(uint error, QByteArray response);
    void onLogoutResponse(uint error, QByteArray response);
    void onUserDevicesResponse(uint error, QByteArray response);
    void onUserSpaceResponse(uint error, QByteArray response);
    void onRegisterDeviceResponse(uint error, QByteArray response);
    void onBackupGetSnapshotDatesRepsonse(uint error, QByteArray response);
    void onBackupAddShortcutsResponse(uint error, QByteArray response);
    void onBackupGetShortcutsResponse(uint error, QByteArray response);
    void onBackupDirStructResponse(uint error, QByteArray response);
    void onBackupGetFilesResponse(uint error, QByteArray response, int id);
    void onBackupFileVersionsResponse(uint error, QByteArray response);
    void onSearchInBackupAndDriveResponse(uint error, QByteArray response, qlonglong id);
    void onBackupSnapshotCompleteResponse(uint error, QByteArray response);
    void onFileGroupsExtensionsResponse(uint error, QByteArray response);
    void onDeleteDirectoryResponse(uint error, QByteArray response);
    void onDeleteBatchOfFilesResponse(uint error, QByteArray response);
    void onSupportCreateTicketResponse(uint error, QByteArray response);
    void onSupportGetTicketProblemTypesResponse(uint error, QByteArray response);
    void onSupportGetTicketsResponse(uint error, QByteArray response);
    void onSupportMarkAsReadResponse(uint error, QByteArray response);
    void onSupportReplyToTicketResponse(uint error, QByteArray response);
    void onBackendSettingsResponse(uint error, QByteArray response);

    void onProfileUpdate();
    void onNoConnection();
    void onAuthenticationError();

    void onIpcMessageReceived(IpcMessage message);
    void onUpdaterDone(bool success);

private:
    void reply(quint16 type, const QByteArray& payload, uint status = 0);
    void connectToBackend();

    // IClientRequestHandler: the managers are taken from the core at the moment of each call.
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
    void backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize,
                            const QString& token) override;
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

    IpcManager* m_ipcManager = nullptr;
};
