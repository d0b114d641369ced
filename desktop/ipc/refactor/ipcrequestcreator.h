/*
 * Offers one static factory function per service operation, so a caller passes plain values and
 * gets a finished request object back as an IpcRequestPtr. The class has no data members, and
 * callers need no instance of it. Many neighbouring parameters share a type, so the argument order
 * has to be checked by eye at each call.
 */
#pragma once

#include <QSet>
#include <QString>

#include "ipc/ipcmessagetypes.h"
#include "ipc/refactor/ipcrequest.h"

namespace service_refactor {

// Factories of the request objects: each builds IpcMessage(type, payload, 0) with the payload
// of the operation's IpcDataSerializator writer.
class IpcRequestCreator
{
public:
    static IpcRequestPtr signUpRequest(const QString& email, const QString& password, const QString& locale);
    // Both arguments are QStrings, so swapped passwords still compile: the old one comes first.
    static IpcRequestPtr changePasswordRequest(const QString& oldPassword, const QString& newPassword);
    static IpcRequestPtr userDevicesRequest();
    static IpcRequestPtr userSpaceRequest();
    static IpcRequestPtr registerDeviceRequest(const QString& deviceName);
    static IpcRequestPtr backupGetSnapshotDatesRequest(const QString& deviceId, quint32 pageSize,
                                                       const QString& token);
    static IpcRequestPtr backupAddShortcutsRequest(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    static IpcRequestPtr backupGetShortcutsRequest(const QString& deviceId);
    static IpcRequestPtr backupDirStructRequest(const QString& deviceId, quint32 snapshotDate, quint32 pageSize,
                                                const QString& token);
    // The id is an int here but a qint64 in searchInBackupAndDriveRequest; a larger 64-bit id
    // passed here would be narrowed.
    static IpcRequestPtr backupGetFilesRequest(const QString& deviceId, const QString& parentDir,
                                               quint32 snapshotDate, quint32 pageSize, const QString& token, int id);
    // Unlike in backupGetFilesRequest, the token comes before the page size.
    static IpcRequestPtr backupFileVersionsRequest(const QString& deviceId, const QString& absFileName,
                                                   const QString& token, quint32 pageSize);
    static IpcRequestPtr searchInBackupAndDriveRequest(const SearchFileData& searchFileData, qint64 id);
    static IpcRequestPtr fileGroupsExtensionsRequest();
    // The path comes before the device id, the reverse of backupGetFilesRequest; both are strings,
    // so a mix-up compiles.
    static IpcRequestPtr deleteDirectoryRequest(const QString& dirPath, const QString& deviceId,
                                                quint32 snapshotDate, const QString& token);
    static IpcRequestPtr deleteBatchOfFilesRequest(const DeleteBatchOfFilesDataList& listOfFiles,
                                                   const QString& deviceId, quint32 snapshotDate);
    static IpcRequestPtr supportCreateTicketRequest(quint32 problemTypeId, const QString& subject,
                                                    const QString& message, const QString& status);
    static IpcRequestPtr supportGetTicketProblemTypesRequest();
    static IpcRequestPtr supportGetTicketsRequest(quint32 date);
    // Being a set, it holds an id added twice only once and keeps no order.
    static IpcRequestPtr supportMarkAsReadRequest(const QSet<qint32>& messageIds);
    static IpcRequestPtr supportReplyToTicketRequest(quint32 ticketId, const QString& subject,
                                                     const QString& message);
    static IpcRequestPtr backendSettingsRequest();
};

} // namespace service_refactor
