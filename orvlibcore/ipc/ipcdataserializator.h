#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include "ipc/ipcmessagetypes.h"

class IOrvHttpProxy;

// Writes and reads every structured IPC payload: QDataStream version 16, big-endian, fields in
// order with no separators. A parse function fills its arguments (missing fields come out as
// zero, false or empty) and reports whether the whole payload was read: false means the payload
// was short or garbled and the request must not be acted on.
class IpcDataSerializator
{
public:
    static QByteArray makeUint32(uint value);
    static uint parseUint32(const QByteArray& payload, bool* ok = nullptr);

    static QByteArray makeHandshake(const QByteArray& key);
    static QByteArray parseHandshake(const QByteArray& payload, bool* ok = nullptr);

    static QByteArray makeLogin(const QString& email, const QString& password);
    static bool parseLogin(const QByteArray& payload, QString& email, QString& password);
    static QByteArray makeLogin(const QString& authToken);
    static bool parseLogin(const QByteArray& payload, QString& authToken);

    static QByteArray makeSignUp(const QString& email, const QString& password, const QString& locale);
    static bool parseSignUp(const QByteArray& payload, QString& email, QString& password, QString& locale);

    static QByteArray makeChangePassword(const QString& oldPassword, const QString& newPassword);
    static bool parseChangePassword(const QByteArray& payload, QString& oldPassword, QString& newPassword);

    static QByteArray makeRegisterDevice(const QString& deviceName);
    static bool parseRegisterDevice(const QByteArray& payload, QString& deviceName);

    static QByteArray makeBackupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token);
    static bool parseBackupGetSnapshotDates(const QByteArray& payload, QString& deviceId, quint32& pageSize,
                                            QString& token);

    static QByteArray makeBackupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    static bool parseBackupAddShortcuts(const QByteArray& payload, QString& deviceId,
                                        BackupShortcutDataList& shortcuts);

    static QByteArray makeBackupGetShortcuts(const QString& deviceId);
    static bool parseBackupGetShortcuts(const QByteArray& payload, QString& deviceId);

    static QByteArray makeBackupDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize,
                                          const QString& token);
    static bool parseBackupDirStruct(const QByteArray& payload, QString& deviceId, quint32& snapshotDate,
                                     quint32& pageSize, QString& token);

    static QByteArray makeBackupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate,
                                         quint32 pageSize, const QString& token, qint32 id);
    static bool parseBackupGetFiles(const QByteArray& payload, QString& deviceId, QString& parentDir,
                                    quint32& snapshotDate, quint32& pageSize, QString& token, qint32& id);

    static QByteArray makeBackupGetFilesResult(quint32 errorCode, const QByteArray& response, qint32 id);
    static bool parseBackupGetFilesResult(const QByteArray& payload, quint32& errorCode, QByteArray& response,
                                          qint32& id);

    static QByteArray makeBackupFileVersions(const QString& deviceId, const QString& absFileName,
                                             const QString& token, quint32 pageSize);
    static bool parseBackupFileVersions(const QByteArray& payload, QString& deviceId, QString& absFileName,
                                        QString& token, quint32& pageSize);

    static QByteArray makeDriveNotification(const DriveNotification& notification);
    static bool parseDriveNotification(const QByteArray& payload, DriveNotification& notification);

    static QByteArray makeDriveNotificationList(const DriveNotificationList& notifications);
    static bool parseDriveNotificationList(const QByteArray& payload, DriveNotificationList& notifications);

    static QByteArray makeBackupStartSnapshot(const BackupFileDataList& fileList, qint64 jobId);
    static bool parseBackupStartSnapshot(const QByteArray& payload, BackupFileDataList& fileList, qint64& jobId);

    static QByteArray makeSearchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id);
    static bool parseSearchInBackupAndDrive(const QByteArray& payload, SearchFileData& searchFileData, qint64& id);

    static QByteArray makeSearchInBackupAndDriveResult(quint32 errorCode, const QByteArray& response, qint64 id);
    static bool parseSearchInBackupAndDriveResult(const QByteArray& payload, quint32& errorCode,
                                                  QByteArray& response, qint64& id);

    static QByteArray makeRestoreStart(const QString& location, const QString& deviceId, const QString& deviceName,
                                       qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct);
    static bool parseRestoreStart(const QByteArray& payload, QString& location, QString& deviceId,
                                  QString& deviceName, qint64& jobId, RestoreFileDataList& files,
                                  bool& preserveFileStruct);

    static QByteArray makeRestoreCompleted(quint32 filesCompleted, const QDateTime& date, quint32 errorCode);
    static bool parseRestoreCompleted(const QByteArray& payload, quint32& filesCompleted, QDateTime& date,
                                      quint32& errorCode);

    static QByteArray makeRestoreProgress(quint32 progress, qint64 estimatedTime, quint32 completedFilesCount);
    static bool parseRestoreProgress(const QByteArray& payload, quint32& progress, qint64& estimatedTime,
                                     quint32& completedFilesCount);

    static QByteArray makeBackupInProgress(quint32 filesToBackup);
    static bool parseBackupInProgress(const QByteArray& payload, quint32& filesToBackup);

    static QByteArray makeBackupUploadProgress(qint32 progress, qint64 estimatedTime, qint32 completedFilesCount);
    static bool parseBackupUploadProgress(const QByteArray& payload, qint32& progress, qint64& estimatedTime,
                                          qint32& completedFilesCount);

    static QByteArray makeBackupCompleted(quint32 filesCompleted, const QDateTime& date, quint32 errorCode);
    static bool parseBackupCompleted(const QByteArray& payload, quint32& filesCompleted, QDateTime& date,
                                     quint32& errorCode);

    static QByteArray makeProxySettings(const IOrvHttpProxy& proxy);
    static bool parseProxySettings(const QByteArray& payload, IOrvHttpProxy& proxy);

    static QByteArray makeLastJobData(const JobData& jobData);
    static bool parseLastJobData(const QByteArray& payload, JobData& jobData);

    static QByteArray makeStartUpdaterRequest(const QString& updaterFullPath, const QStringList& updaterArgs);
    static bool parseStartUpdaterRequest(const QByteArray& payload, QString& updaterFullPath,
                                         QStringList& updaterArgs);

    static QByteArray makeStartUpdaterResult(bool success);
    static bool parseStartUpdaterResult(const QByteArray& payload, bool& success);

    static QByteArray makeDeleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate,
                                          const QString& token);
    static bool parseDeleteDirectory(const QByteArray& payload, QString& dirPath, QString& deviceId,
                                     quint32& snapshotDate, QString& token);

    static QByteArray makeDeleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                                             quint32 snapshotDate);
    static bool parseDeleteBatchOfFiles(const QByteArray& payload, DeleteBatchOfFilesDataList& listOfFiles,
                                        QString& deviceId, quint32& snapshotDate);

    static QByteArray makeClientInfo(const QString& clientId);
    static bool parseClientInfo(const QByteArray& payload, QString& clientId);

    static QByteArray makeSupportCreateTicket(quint32 problemTypeId, const QString& subject, const QString& message,
                                              const QString& status);
    static bool parseSupportCreateTicket(const QByteArray& payload, quint32& problemTypeId, QString& subject,
                                         QString& message, QString& status);

    static QByteArray makeSupportMarkAsRead(const QSet<qint32>& messageIds);
    static bool parseSupportMarkAsRead(const QByteArray& payload, QSet<qint32>& messageIds);

    static QByteArray makeSupportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message);
    static bool parseSupportReplyToTicket(const QByteArray& payload, quint32& ticketId, QString& subject,
                                          QString& message);

    static QByteArray makeHttpResponse(uint httpStatus, const QByteArray& body);
    static bool parseHttpResponse(const QByteArray& payload, uint& httpStatus, QByteArray& body);
};
