#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "communication/backendrequestid.h"
#include "httpmodule/iorvhttprequest.h"
#include "ipc/deletebatchoffilesdata.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"

// Builds a ready-to-send request for every back-end operation: address, id, headers and
// form body. Sends nothing, reads no reply, logs nothing (bodies carry passwords).
// Every builder returns a new request owned by the caller.
class OrvBackendRequestCreator
{
public:
    OrvBackendRequestCreator();

    void setupUserAgent();

    // Account, device and settings.
    IOrvHttpRequest* registerRequest(const QString& email, const QString& password, const QString& locale);
    IOrvHttpRequest* loginRequest(const QString& email, const QString& password);
    IOrvHttpRequest* loginRequest(const QString& authToken);
    IOrvHttpRequest* logoutRequest();
    IOrvHttpRequest* pingRequest();
    IOrvHttpRequest* userSpaceRequest();
    IOrvHttpRequest* userDevicesRequest();
    IOrvHttpRequest* registerDeviceRequest(const QString& deviceName);
    IOrvHttpRequest* fileGroupsExtensionsRequest();
    IOrvHttpRequest* changePasswordRequest(const QString& oldPassword, const QString& newPassword);
    IOrvHttpRequest* backendSettings();

    // Browsing, search and download.
    IOrvHttpRequest* backupGetSnapshotDatesRequest(const QString& deviceId, uint pageSize, const QString& token);
    IOrvHttpRequest* backupAddShortcutsRequest(const QString& deviceId, const QList<BackupShortcutData>& shortcuts);
    IOrvHttpRequest* backupGetShortcutsRequest(const QString& deviceId);
    IOrvHttpRequest* backupDirStructRequest(const QString& deviceId, uint snapshotDate, uint pageSize,
                                            const QString& token);
    IOrvHttpRequest* backupGetFilesRequest(const QString& deviceId, const QString& parentDirectory,
                                           uint snapshotDate, uint pageSize, const QString& token, int id);
    IOrvHttpRequest* backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                                        uint pageSize);
    IOrvHttpRequest* searchInBackupAndDriveRequest(const SearchFileData& searchData, qint64 id);
    IOrvHttpRequest* backupDownloadFileRequest(const QString& deviceId, const QString& absItemName,
                                               uint snapshotDate);

    // Snapshot and upload.
    IOrvHttpRequest* backupSnapshotStartRequest(qulonglong size);
    IOrvHttpRequest* backupSnapshotCompleteRequest();
    IOrvHttpRequest* backupBeginUpload(const QList<BackupFileData*>& files);
    // Builds a batch's begin_upload body ahead, on the thread that chose the batch; it serves the
    // next backupBeginUpload() of those very records, unchanged since, under the same path tags,
    // and is built again otherwise. Dropped with the batch.
    static void prepareBeginUploadBody(const QList<BackupFileData*>& files);
    static void dropPreparedBeginUploadBody();
    IOrvHttpRequest* backupUploadParams(const QList<SnapshotJob*>& jobs);
    // Builds ahead the negotiate_upload body of jobs with these ids, in this order, all of them
    // complete uploads: the jobs a begin_upload answer sends straight to the upload, built while
    // the backup thread makes them. It serves the next backupUploadParams() only when its jobs
    // are exactly those; that call drops it either way.
    void prepareUploadParams(const QStringList& completeJobIds);
    IOrvHttpRequest* backupUploadUrls(const QList<SnapshotUrlData>& urlRequests);
    IOrvHttpRequest* backupCompleteUpload(const QList<SnapshotJob*>& jobs);

    // Delete and support.
    IOrvHttpRequest* deleteDirectory(const QString& directory, const QString& deviceId, uint snapshotDate,
                                     const QString& token);
    IOrvHttpRequest* deleteBatchOfFiles(const QList<DeleteBatchOfFilesData>& files, const QString& deviceId,
                                        uint snapshotDate);
    IOrvHttpRequest* supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                                         const QString& status);
    IOrvHttpRequest* supportGetTicketProblemTypes();
    IOrvHttpRequest* supportGetTickets(uint date);
    IOrvHttpRequest* supportMarkAsRead(const QSet<int>& messageIds);
    IOrvHttpRequest* supportReplyToTicket(uint ticketId, const QString& subject, const QString& message);

    const QString& primaryHostUrl() const { return m_primaryHostUrl; }
    const QString& secondaryHostUrl() const { return m_secondaryHostUrl; }
    const QString& userAgent() const { return m_userAgent; }

    // Session values: assigned by the session worker that owns this creator, never changed here.
    QString m_accessId;
    QString m_sessionToken;

private:
    // Address and headers from the shared operation table.
    IOrvHttpRequest* newRequest(BackendRequestId::Id id, const QByteArray& body = QByteArray()) const;

    QString m_primaryHostUrl;
    QString m_secondaryHostUrl;
    QString m_userAgent;
    QStringList m_preparedParamsIds;
    QByteArray m_preparedParamsBody;
};
