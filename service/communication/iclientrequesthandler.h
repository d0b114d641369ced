#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcmessagetypes.h"

// What the service does with the desktop application's requests: one method per call the
// dispatcher makes. The back-end methods mirror BackendCommunicator's; the rest go to the
// storage transfers, tracking, the engines' idle states or the service itself.
class IClientRequestHandler
{
public:
    virtual ~IClientRequestHandler() = default;

    virtual void login(const QString& email, const QString& password) = 0;
    virtual void loginToken(const QString& authToken) = 0;
    virtual void signUp(const QString& email, const QString& password, const QString& locale) = 0;
    virtual void logout() = 0;
    virtual void changePassword(const QString& oldPassword, const QString& newPassword) = 0;
    virtual void getUserDevices() = 0;
    virtual void getUserSpace() = 0;
    virtual void registerDevice(const QString& deviceName) = 0;
    virtual void backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token) = 0;
    virtual void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts) = 0;
    virtual void backupGetShortcuts(const QString& deviceId) = 0;
    virtual void backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize,
                                    const QString& token) = 0;
    virtual void backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate, uint pageSize,
                                const QString& token, int id) = 0;
    virtual void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                                    uint pageSize) = 0;
    virtual void backupSnapshotComplete() = 0;
    virtual void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id) = 0;
    virtual void fileGroupsExtensions() = 0;
    virtual void deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate,
                                 const QString& token) = 0;
    virtual void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                                    uint snapshotDate) = 0;
    virtual void supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                                     const QString& status) = 0;
    virtual void supportGetTicketProblemTypes() = 0;
    virtual void supportGetTickets(uint date) = 0;
    virtual void supportMarkAsRead(const QSet<qint32>& messageIds) = 0;
    virtual void supportReplyToTicket(uint ticketId, const QString& subject, const QString& message) = 0;
    virtual void backendSettings() = 0;
    virtual void backendProxySettings(const IOrvHttpProxy& proxy) = 0;
    virtual void backendResetProxySettings() = 0;
    virtual void setAccessId(const QString& accessId) = 0;

    virtual void storageProxySettings(const IOrvHttpProxy& proxy) = 0;
    virtual void storageResetProxySettings() = 0;
    virtual void setTrackingClientId(const QString& clientId) = 0;

    virtual void driveCurrentStateRequested() = 0;
    virtual void backupStartSnapshotRequested(const BackupFileDataList& files, qint64 jobId) = 0;
    virtual void restoreStartRequested(const QString& location, const QString& deviceId, const QString& deviceName,
                                       qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct) = 0;
    virtual void answerLastJobData() = 0;
    virtual void startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs) = 0;
};
