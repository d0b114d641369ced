#include "communication/clientrequestdispatcher.h"

#include <QDebug>

#include "communication/iclientrequesthandler.h"
#include "ipc/ipcdataserializator.h"

using Outcome = ClientRequestDispatcher::Outcome;
using S = IpcDataSerializator;

namespace {

Outcome malformed(quint16 type)
{
    qWarning() << "Dropped a malformed request of type" << type;
    return Outcome::Malformed;
}

} // namespace

ClientRequestDispatcher::Outcome ClientRequestDispatcher::dispatch(const IpcMessage& message,
                                                                   IClientRequestHandler& handler)
{
    const quint16 type = message.getType();
    const QByteArray& payload = message.getPayload();

    switch (static_cast<IpcMessageType>(type)) {
    case IpcMessageType::Login: {
        QString email, password;
        if (!S::parseLogin(payload, email, password))
            return malformed(type);
        handler.login(email, password);
        break;
    }
    case IpcMessageType::LoginToken: {
        QString token;
        if (!S::parseLogin(payload, token))
            return malformed(type);
        handler.loginToken(token);
        break;
    }
    case IpcMessageType::SignUp: {
        QString email, password, locale;
        if (!S::parseSignUp(payload, email, password, locale))
            return malformed(type);
        handler.signUp(email, password, locale);
        break;
    }
    case IpcMessageType::Logout:
        handler.logout();
        break;
    case IpcMessageType::ChangePassword: {
        QString oldPassword, newPassword;
        if (!S::parseChangePassword(payload, oldPassword, newPassword))
            return malformed(type);
        handler.changePassword(oldPassword, newPassword);
        break;
    }
    case IpcMessageType::UserDevices:
        handler.getUserDevices();
        break;
    case IpcMessageType::UserSpace:
        handler.getUserSpace();
        break;
    case IpcMessageType::RegisterDevice: {
        QString deviceName;
        if (!S::parseRegisterDevice(payload, deviceName))
            return malformed(type);
        handler.registerDevice(deviceName);
        break;
    }
    case IpcMessageType::BackupGetSnapshotDates: {
        QString deviceId, token;
        quint32 pageSize = 0;
        if (!S::parseBackupGetSnapshotDates(payload, deviceId, pageSize, token))
            return malformed(type);
        handler.backupGetSnapshotDates(deviceId, pageSize, token);
        break;
    }
    case IpcMessageType::BackupAddShortcuts: {
        QString deviceId;
        BackupShortcutDataList shortcuts;
        if (!S::parseBackupAddShortcuts(payload, deviceId, shortcuts))
            return malformed(type);
        handler.backupAddShortcuts(deviceId, shortcuts);
        break;
    }
    case IpcMessageType::BackupGetShortcuts: {
        QString deviceId;
        if (!S::parseBackupGetShortcuts(payload, deviceId))
            return malformed(type);
        handler.backupGetShortcuts(deviceId);
        break;
    }
    case IpcMessageType::BackupDirStruct: {
        QString deviceId, token;
        quint32 snapshotDate = 0, pageSize = 0;
        if (!S::parseBackupDirStruct(payload, deviceId, snapshotDate, pageSize, token))
            return malformed(type);
        handler.backupGetDirStruct(deviceId, snapshotDate, pageSize, token);
        break;
    }
    case IpcMessageType::BackupGetFiles: {
        QString deviceId, parentDir, token;
        quint32 snapshotDate = 0, pageSize = 0;
        qint32 id = 0;
        if (!S::parseBackupGetFiles(payload, deviceId, parentDir, snapshotDate, pageSize, token, id))
            return malformed(type);
        handler.backupGetFiles(deviceId, parentDir, snapshotDate, pageSize, token, id);
        break;
    }
    case IpcMessageType::BackupFileVersions: {
        QString deviceId, absFileName, token;
        quint32 pageSize = 0;
        if (!S::parseBackupFileVersions(payload, deviceId, absFileName, token, pageSize))
            return malformed(type);
        handler.backupFileVersions(deviceId, absFileName, token, pageSize);
        break;
    }
    case IpcMessageType::DriveCurrentState:
        handler.driveCurrentStateRequested();
        break;
    case IpcMessageType::BackupStartSnapshot: {
        BackupFileDataList files;
        qint64 jobId = 0;
        if (!S::parseBackupStartSnapshot(payload, files, jobId))
            return malformed(type);
        handler.backupStartSnapshotRequested(files, jobId);
        break;
    }
    case IpcMessageType::BackupCompleteSnapshot:
        handler.backupSnapshotComplete();
        break;
    case IpcMessageType::SearchInBackupAndDrive: {
        SearchFileData searchFileData;
        qint64 id = 0;
        if (!S::parseSearchInBackupAndDrive(payload, searchFileData, id))
            return malformed(type);
        handler.searchInBackupAndDrive(searchFileData, id);
        break;
    }
    case IpcMessageType::RestoreStart: {
        QString location, deviceId, deviceName;
        qint64 jobId = 0;
        RestoreFileDataList files;
        bool preserveFileStruct = false;
        if (!S::parseRestoreStart(payload, location, deviceId, deviceName, jobId, files, preserveFileStruct))
            return malformed(type);
        handler.restoreStartRequested(location, deviceId, deviceName, jobId, files, preserveFileStruct);
        break;
    }
    case IpcMessageType::FileGroupsExtensions:
        handler.fileGroupsExtensions();
        break;
    case IpcMessageType::ProxySettings: {
        IOrvHttpProxy proxy; // starts as "no proxy", empty host, user and password, port 0
        if (!S::parseProxySettings(payload, proxy))
            return malformed(type);
        handler.backendProxySettings(proxy);
        handler.storageProxySettings(proxy);
        break;
    }
    case IpcMessageType::ResetProxySettings:
        handler.backendResetProxySettings();
        handler.storageResetProxySettings();
        break;
    case IpcMessageType::GetLastJobData:
        handler.answerLastJobData();
        break;
    case IpcMessageType::DeleteDirectory: {
        QString dirPath, deviceId, token;
        quint32 snapshotDate = 0;
        if (!S::parseDeleteDirectory(payload, dirPath, deviceId, snapshotDate, token))
            return malformed(type);
        handler.deleteDirectory(dirPath, deviceId, snapshotDate, token);
        break;
    }
    case IpcMessageType::DeleteBatchOfFiles: {
        DeleteBatchOfFilesDataList files;
        QString deviceId;
        quint32 snapshotDate = 0;
        if (!S::parseDeleteBatchOfFiles(payload, files, deviceId, snapshotDate))
            return malformed(type);
        handler.deleteBatchOfFiles(files, deviceId, snapshotDate);
        break;
    }
    case IpcMessageType::ClientInfo: {
        QString clientId;
        if (!S::parseClientInfo(payload, clientId))
            return malformed(type);
        if (clientId.isEmpty())
            return Outcome::Ignored;
        handler.setAccessId(clientId);
        handler.setTrackingClientId(clientId);
        break;
    }
    case IpcMessageType::SupportCreateTicket: {
        quint32 problemTypeId = 0;
        QString subject, text, status;
        if (!S::parseSupportCreateTicket(payload, problemTypeId, subject, text, status))
            return malformed(type);
        handler.supportCreateTicket(problemTypeId, subject, text, status);
        break;
    }
    case IpcMessageType::SupportGetTicketProblemTypes:
        handler.supportGetTicketProblemTypes();
        break;
    case IpcMessageType::SupportGetTickets: {
        bool ok = false;
        const uint date = S::parseUint32(payload, &ok);
        if (!ok)
            return malformed(type);
        handler.supportGetTickets(date);
        break;
    }
    case IpcMessageType::SupportMarkAsRead: {
        QSet<qint32> messageIds;
        if (!S::parseSupportMarkAsRead(payload, messageIds))
            return malformed(type);
        handler.supportMarkAsRead(messageIds);
        break;
    }
    case IpcMessageType::SupportReplyToTicket: {
        quint32 ticketId = 0;
        QString subject, text;
        if (!S::parseSupportReplyToTicket(payload, ticketId, subject, text))
            return malformed(type);
        handler.supportReplyToTicket(ticketId, subject, text);
        break;
    }
    case IpcMessageType::BackendSettings:
        handler.backendSettings();
        break;
    case IpcMessageType::StartUpdater: {
        QString path;
        QStringList args;
        if (!S::parseStartUpdaterRequest(payload, path, args))
            return malformed(type);
        handler.startUpdater(path, args);
        break;
    }
    default:
        // Handshake (never leaves the endpoint), codes the service sends, the unused 35, 0 and above.
        return Outcome::Ignored;
    }
    return Outcome::Dispatched;
}
