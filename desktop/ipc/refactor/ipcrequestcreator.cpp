#include "ipc/refactor/ipcrequestcreator.h"

#include "ipc/ipcdataserializator.h"

namespace service_refactor {

namespace {

IpcRequestPtr make(IpcMessageType type, const QByteArray& payload = QByteArray())
{
    return IpcRequestPtr::create(IpcMessage(toCode(type), payload, 0));
}

} // namespace

IpcRequestPtr IpcRequestCreator::signUpRequest(const QString& email, const QString& password, const QString& locale)
{
    return make(IpcMessageType::SignUp, IpcDataSerializator::makeSignUp(email, password, locale));
}

IpcRequestPtr IpcRequestCreator::changePasswordRequest(const QString& oldPassword, const QString& newPassword)
{
    return make(IpcMessageType::ChangePassword, IpcDataSerializator::makeChangePassword(oldPassword, newPassword));
}

IpcRequestPtr IpcRequestCreator::userDevicesRequest()
{
    return make(IpcMessageType::UserDevices);
}

IpcRequestPtr IpcRequestCreator::userSpaceRequest()
{
    return make(IpcMessageType::UserSpace);
}

IpcRequestPtr IpcRequestCreator::registerDeviceRequest(const QString& deviceName)
{
    return make(IpcMessageType::RegisterDevice, IpcDataSerializator::makeRegisterDevice(deviceName));
}

IpcRequestPtr IpcRequestCreator::backupGetSnapshotDatesRequest(const QString& deviceId, quint32 pageSize,
                                                               const QString& token)
{
    return make(IpcMessageType::BackupGetSnapshotDates,
                IpcDataSerializator::makeBackupGetSnapshotDates(deviceId, pageSize, token));
}

IpcRequestPtr IpcRequestCreator::backupAddShortcutsRequest(const QString& deviceId,
                                                           const BackupShortcutDataList& shortcuts)
{
    return make(IpcMessageType::BackupAddShortcuts, IpcDataSerializator::makeBackupAddShortcuts(deviceId, shortcuts));
}

IpcRequestPtr IpcRequestCreator::backupGetShortcutsRequest(const QString& deviceId)
{
    return make(IpcMessageType::BackupGetShortcuts, IpcDataSerializator::makeBackupGetShortcuts(deviceId));
}

IpcRequestPtr IpcRequestCreator::backupDirStructRequest(const QString& deviceId, quint32 snapshotDate,
                                                        quint32 pageSize, const QString& token)
{
    return make(IpcMessageType::BackupDirStruct,
                IpcDataSerializator::makeBackupDirStruct(deviceId, snapshotDate, pageSize, token));
}

IpcRequestPtr IpcRequestCreator::backupGetFilesRequest(const QString& deviceId, const QString& parentDir,
                                                       quint32 snapshotDate, quint32 pageSize, const QString& token,
                                                       int id)
{
    return make(IpcMessageType::BackupGetFiles,
                IpcDataSerializator::makeBackupGetFiles(deviceId, parentDir, snapshotDate, pageSize, token, id));
}

IpcRequestPtr IpcRequestCreator::backupFileVersionsRequest(const QString& deviceId, const QString& absFileName,
                                                           const QString& token, quint32 pageSize)
{
    return make(IpcMessageType::BackupFileVersions,
                IpcDataSerializator::makeBackupFileVersions(deviceId, absFileName, token, pageSize));
}

IpcRequestPtr IpcRequestCreator::searchInBackupAndDriveRequest(const SearchFileData& searchFileData, qint64 id)
{
    return make(IpcMessageType::SearchInBackupAndDrive,
                IpcDataSerializator::makeSearchInBackupAndDrive(searchFileData, id));
}

IpcRequestPtr IpcRequestCreator::fileGroupsExtensionsRequest()
{
    return make(IpcMessageType::FileGroupsExtensions);
}

IpcRequestPtr IpcRequestCreator::deleteDirectoryRequest(const QString& dirPath, const QString& deviceId,
                                                        quint32 snapshotDate, const QString& token)
{
    return make(IpcMessageType::DeleteDirectory,
                IpcDataSerializator::makeDeleteDirectory(dirPath, deviceId, snapshotDate, token));
}

IpcRequestPtr IpcRequestCreator::deleteBatchOfFilesRequest(const DeleteBatchOfFilesDataList& listOfFiles,
                                                           const QString& deviceId, quint32 snapshotDate)
{
    return make(IpcMessageType::DeleteBatchOfFiles,
                IpcDataSerializator::makeDeleteBatchOfFiles(listOfFiles, deviceId, snapshotDate));
}

IpcRequestPtr IpcRequestCreator::supportCreateTicketRequest(quint32 problemTypeId, const QString& subject,
                                                            const QString& message, const QString& status)
{
    return make(IpcMessageType::SupportCreateTicket,
                IpcDataSerializator::makeSupportCreateTicket(problemTypeId, subject, message, status));
}

IpcRequestPtr IpcRequestCreator::supportGetTicketProblemTypesRequest()
{
    return make(IpcMessageType::SupportGetTicketProblemTypes);
}

IpcRequestPtr IpcRequestCreator::supportGetTicketsRequest(quint32 date)
{
    return make(IpcMessageType::SupportGetTickets, IpcDataSerializator::makeUint32(date));
}

IpcRequestPtr IpcRequestCreator::supportMarkAsReadRequest(const QSet<qint32>& messageIds)
{
    return make(IpcMessageType::SupportMarkAsRead, IpcDataSerializator::makeSupportMarkAsRead(messageIds));
}

IpcRequestPtr IpcRequestCreator::supportReplyToTicketRequest(quint32 ticketId, const QString& subject,
                                                             const QString& message)
{
    return make(IpcMessageType::SupportReplyToTicket,
                IpcDataSerializator::makeSupportReplyToTicket(ticketId, subject, message));
}

IpcRequestPtr IpcRequestCreator::backendSettingsRequest()
{
    return make(IpcMessageType::BackendSettings);
}

} // namespace service_refactor
