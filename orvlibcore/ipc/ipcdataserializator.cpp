#include "ipc/ipcdataserializator.h"

#include <QDataStream>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcstreamreader.h"

namespace {

template <typename... Fields>
QByteArray write(const Fields&... fields)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    (stream << ... << fields);
    return payload;
}

// Every field starts from its default, so whatever a short payload lacks comes out as zero,
// false or empty rather than as the caller's old value.
template <typename... Fields>
bool read(const QByteArray& payload, Fields&... fields)
{
    ((fields = Fields()), ...);
    ipc_stream::BytesReader reader(payload);
    // Stop at the first failure: the fields after it keep their defaults.
    ((reader.ok() ? ipc_stream::read(reader, fields) : void()), ...);
    return reader.ok();
}

} // namespace

QByteArray IpcDataSerializator::makeUint32(uint value)
{
    return write(quint32(value));
}

uint IpcDataSerializator::parseUint32(const QByteArray& payload, bool* ok)
{
    quint32 value = 0;
    const bool done = read(payload, value);
    if (ok)
        *ok = done;
    return value;
}

QByteArray IpcDataSerializator::makeHandshake(const QByteArray& key)
{
    return write(key);
}

QByteArray IpcDataSerializator::parseHandshake(const QByteArray& payload, bool* ok)
{
    QByteArray key;
    const bool done = read(payload, key);
    if (ok)
        *ok = done;
    return key;
}

QByteArray IpcDataSerializator::makeLogin(const QString& email, const QString& password)
{
    return write(email, password);
}

bool IpcDataSerializator::parseLogin(const QByteArray& payload, QString& email, QString& password)
{
    return read(payload, email, password);
}

QByteArray IpcDataSerializator::makeLogin(const QString& authToken)
{
    return write(authToken);
}

bool IpcDataSerializator::parseLogin(const QByteArray& payload, QString& authToken)
{
    return read(payload, authToken);
}

QByteArray IpcDataSerializator::makeSignUp(const QString& email, const QString& password, const QString& locale)
{
    return write(email, password, locale);
}

bool IpcDataSerializator::parseSignUp(const QByteArray& payload, QString& email, QString& password, QString& locale)
{
    return read(payload, email, password, locale);
}

QByteArray IpcDataSerializator::makeChangePassword(const QString& oldPassword, const QString& newPassword)
{
    return write(oldPassword, newPassword);
}

bool IpcDataSerializator::parseChangePassword(const QByteArray& payload, QString& oldPassword, QString& newPassword)
{
    return read(payload, oldPassword, newPassword);
}

QByteArray IpcDataSerializator::makeRegisterDevice(const QString& deviceName)
{
    return write(deviceName);
}

bool IpcDataSerializator::parseRegisterDevice(const QByteArray& payload, QString& deviceName)
{
    return read(payload, deviceName);
}

QByteArray IpcDataSerializator::makeBackupGetSnapshotDates(const QString& deviceId, quint32 pageSize,
                                                           const QString& token)
{
    return write(deviceId, pageSize, token);
}

bool IpcDataSerializator::parseBackupGetSnapshotDates(const QByteArray& payload, QString& deviceId,
                                                      quint32& pageSize, QString& token)
{
    return read(payload, deviceId, pageSize, token);
}

QByteArray IpcDataSerializator::makeBackupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    return write(deviceId, shortcuts);
}

bool IpcDataSerializator::parseBackupAddShortcuts(const QByteArray& payload, QString& deviceId,
                                                  BackupShortcutDataList& shortcuts)
{
    return read(payload, deviceId, shortcuts);
}

QByteArray IpcDataSerializator::makeBackupGetShortcuts(const QString& deviceId)
{
    return write(deviceId);
}

bool IpcDataSerializator::parseBackupGetShortcuts(const QByteArray& payload, QString& deviceId)
{
    return read(payload, deviceId);
}

QByteArray IpcDataSerializator::makeBackupDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize,
                                                    const QString& token)
{
    return write(deviceId, snapshotDate, pageSize, token);
}

bool IpcDataSerializator::parseBackupDirStruct(const QByteArray& payload, QString& deviceId, quint32& snapshotDate,
                                               quint32& pageSize, QString& token)
{
    return read(payload, deviceId, snapshotDate, pageSize, token);
}

QByteArray IpcDataSerializator::makeBackupGetFiles(const QString& deviceId, const QString& parentDir,
                                                   quint32 snapshotDate, quint32 pageSize, const QString& token,
                                                   qint32 id)
{
    return write(deviceId, parentDir, snapshotDate, pageSize, token, id);
}

bool IpcDataSerializator::parseBackupGetFiles(const QByteArray& payload, QString& deviceId, QString& parentDir,
                                              quint32& snapshotDate, quint32& pageSize, QString& token, qint32& id)
{
    return read(payload, deviceId, parentDir, snapshotDate, pageSize, token, id);
}

QByteArray IpcDataSerializator::makeBackupGetFilesResult(quint32 errorCode, const QByteArray& response, qint32 id)
{
    return write(errorCode, response, id);
}

bool IpcDataSerializator::parseBackupGetFilesResult(const QByteArray& payload, quint32& errorCode,
                                                    QByteArray& response, qint32& id)
{
    return read(payload, errorCode, response, id);
}

QByteArray IpcDataSerializator::makeBackupFileVersions(const QString& deviceId, const QString& absFileName,
                                                       const QString& token, quint32 pageSize)
{
    return write(deviceId, absFileName, token, pageSize);
}

bool IpcDataSerializator::parseBackupFileVersions(const QByteArray& payload, QString& deviceId,
                                                  QString& absFileName, QString& token, quint32& pageSize)
{
    return read(payload, deviceId, absFileName, token, pageSize);
}

QByteArray IpcDataSerializator::makeDriveNotification(const DriveNotification& notification)
{
    return write(notification);
}

bool IpcDataSerializator::parseDriveNotification(const QByteArray& payload, DriveNotification& notification)
{
    return read(payload, notification);
}

QByteArray IpcDataSerializator::makeDriveNotificationList(const DriveNotificationList& notifications)
{
    return write(notifications);
}

bool IpcDataSerializator::parseDriveNotificationList(const QByteArray& payload, DriveNotificationList& notifications)
{
    return read(payload, notifications);
}

QByteArray IpcDataSerializator::makeBackupStartSnapshot(const BackupFileDataList& fileList, qint64 jobId)
{
    return write(fileList, jobId);
}

bool IpcDataSerializator::parseBackupStartSnapshot(const QByteArray& payload, BackupFileDataList& fileList,
                                                   qint64& jobId)
{
    return read(payload, fileList, jobId);
}

QByteArray IpcDataSerializator::makeSearchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    return write(searchFileData, id);
}

bool IpcDataSerializator::parseSearchInBackupAndDrive(const QByteArray& payload, SearchFileData& searchFileData,
                                                      qint64& id)
{
    return read(payload, searchFileData, id);
}

QByteArray IpcDataSerializator::makeSearchInBackupAndDriveResult(quint32 errorCode, const QByteArray& response,
                                                                 qint64 id)
{
    return write(errorCode, response, id);
}

bool IpcDataSerializator::parseSearchInBackupAndDriveResult(const QByteArray& payload, quint32& errorCode,
                                                            QByteArray& response, qint64& id)
{
    return read(payload, errorCode, response, id);
}

QByteArray IpcDataSerializator::makeRestoreStart(const QString& location, const QString& deviceId,
                                                 const QString& deviceName, qint64 jobId,
                                                 const RestoreFileDataList& files, bool preserveFileStruct)
{
    return write(location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

bool IpcDataSerializator::parseRestoreStart(const QByteArray& payload, QString& location, QString& deviceId,
                                            QString& deviceName, qint64& jobId, RestoreFileDataList& files,
                                            bool& preserveFileStruct)
{
    return read(payload, location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

QByteArray IpcDataSerializator::makeRestoreCompleted(quint32 filesCompleted, const QDateTime& date, quint32 errorCode)
{
    return write(filesCompleted, date, errorCode);
}

bool IpcDataSerializator::parseRestoreCompleted(const QByteArray& payload, quint32& filesCompleted, QDateTime& date,
                                                quint32& errorCode)
{
    return read(payload, filesCompleted, date, errorCode);
}

QByteArray IpcDataSerializator::makeRestoreProgress(quint32 progress, qint64 estimatedTime,
                                                    quint32 completedFilesCount)
{
    return write(progress, estimatedTime, completedFilesCount);
}

bool IpcDataSerializator::parseRestoreProgress(const QByteArray& payload, quint32& progress, qint64& estimatedTime,
                                               quint32& completedFilesCount)
{
    return read(payload, progress, estimatedTime, completedFilesCount);
}

QByteArray IpcDataSerializator::makeBackupInProgress(quint32 filesToBackup)
{
    return write(filesToBackup);
}

bool IpcDataSerializator::parseBackupInProgress(const QByteArray& payload, quint32& filesToBackup)
{
    return read(payload, filesToBackup);
}

QByteArray IpcDataSerializator::makeBackupUploadProgress(qint32 progress, qint64 estimatedTime,
                                                         qint32 completedFilesCount)
{
    return write(progress, estimatedTime, completedFilesCount);
}

bool IpcDataSerializator::parseBackupUploadProgress(const QByteArray& payload, qint32& progress,
                                                    qint64& estimatedTime, qint32& completedFilesCount)
{
    return read(payload, progress, estimatedTime, completedFilesCount);
}

QByteArray IpcDataSerializator::makeBackupCompleted(quint32 filesCompleted, const QDateTime& date, quint32 errorCode)
{
    return write(filesCompleted, date, errorCode);
}

bool IpcDataSerializator::parseBackupCompleted(const QByteArray& payload, quint32& filesCompleted, QDateTime& date,
                                               quint32& errorCode)
{
    return read(payload, filesCompleted, date, errorCode);
}

QByteArray IpcDataSerializator::makeProxySettings(const IOrvHttpProxy& proxy)
{
    return write(quint8(proxy.getType()), proxy.getHostName(), quint16(proxy.getPort()), proxy.getUsername(),
                 proxy.getPassword());
}

bool IpcDataSerializator::parseProxySettings(const QByteArray& payload, IOrvHttpProxy& proxy)
{
    quint8 type = 0;
    QString hostName;
    quint16 port = 0;
    QString username;
    QString password;
    const bool ok = read(payload, type, hostName, port, username, password);
    proxy.setType(type);
    proxy.setHostName(hostName);
    proxy.setPort(port);
    proxy.setUsername(username);
    proxy.setPassword(password);
    return ok;
}

QByteArray IpcDataSerializator::makeLastJobData(const JobData& jobData)
{
    return write(jobData);
}

bool IpcDataSerializator::parseLastJobData(const QByteArray& payload, JobData& jobData)
{
    return read(payload, jobData);
}

QByteArray IpcDataSerializator::makeStartUpdaterRequest(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    return write(updaterFullPath, updaterArgs);
}

bool IpcDataSerializator::parseStartUpdaterRequest(const QByteArray& payload, QString& updaterFullPath,
                                                   QStringList& updaterArgs)
{
    return read(payload, updaterFullPath, updaterArgs);
}

QByteArray IpcDataSerializator::makeStartUpdaterResult(bool success)
{
    return write(success);
}

bool IpcDataSerializator::parseStartUpdaterResult(const QByteArray& payload, bool& success)
{
    return read(payload, success);
}

QByteArray IpcDataSerializator::makeDeleteDirectory(const QString& dirPath, const QString& deviceId,
                                                    quint32 snapshotDate, const QString& token)
{
    return write(dirPath, deviceId, snapshotDate, token);
}

bool IpcDataSerializator::parseDeleteDirectory(const QByteArray& payload, QString& dirPath, QString& deviceId,
                                               quint32& snapshotDate, QString& token)
{
    return read(payload, dirPath, deviceId, snapshotDate, token);
}

QByteArray IpcDataSerializator::makeDeleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles,
                                                       const QString& deviceId, quint32 snapshotDate)
{
    return write(listOfFiles, deviceId, snapshotDate);
}

bool IpcDataSerializator::parseDeleteBatchOfFiles(const QByteArray& payload, DeleteBatchOfFilesDataList& listOfFiles,
                                                  QString& deviceId, quint32& snapshotDate)
{
    return read(payload, listOfFiles, deviceId, snapshotDate);
}

QByteArray IpcDataSerializator::makeClientInfo(const QString& clientId)
{
    return write(clientId);
}

bool IpcDataSerializator::parseClientInfo(const QByteArray& payload, QString& clientId)
{
    return read(payload, clientId);
}

QByteArray IpcDataSerializator::makeSupportCreateTicket(quint32 problemTypeId, const QString& subject,
                                                        const QString& message, const QString& status)
{
    return write(problemTypeId, subject, message, status);
}

bool IpcDataSerializator::parseSupportCreateTicket(const QByteArray& payload, quint32& problemTypeId,
                                                   QString& subject, QString& message, QString& status)
{
    return read(payload, problemTypeId, subject, message, status);
}

QByteArray IpcDataSerializator::makeSupportMarkAsRead(const QSet<qint32>& messageIds)
{
    return write(messageIds);
}

bool IpcDataSerializator::parseSupportMarkAsRead(const QByteArray& payload, QSet<qint32>& messageIds)
{
    return read(payload, messageIds);
}

QByteArray IpcDataSerializator::makeSupportReplyToTicket(quint32 ticketId, const QString& subject,
                                                         const QString& message)
{
    return write(ticketId, subject, message);
}

bool IpcDataSerializator::parseSupportReplyToTicket(const QByteArray& payload, quint32& ticketId, QString& subject,
                                                    QString& message)
{
    return read(payload, ticketId, subject, message);
}

QByteArray IpcDataSerializator::makeHttpResponse(uint httpStatus, const QByteArray& body)
{
    return write(quint32(httpStatus), body);
}

bool IpcDataSerializator::parseHttpResponse(const QByteArray& payload, uint& httpStatus, QByteArray& body)
{
    return read(payload, httpStatus, body);
}
