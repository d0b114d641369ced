#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "berequest.h"
#include "ipc/deletebatchoffilesdata.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"

namespace service_refactor {

// Builds every back-end operation as a new request object of the session-based managers: full
// URL, POST, form body, and the headers with "Accessid" (and, but for the logins and the
// sign-up, "Accesstoken") as empty placeholders the session manager fills. Paths, keys, bodies
// and base addresses come from the shared operation table; nothing is checked, nothing logged.
class BERequestCreator
{
public:
    // Base addresses (support calls use the secondary one) and the user agent. setUserAgent and
    // any write to these run before the threads that build requests start: nothing is locked.
    static QString s_primaryHostUrl;
    static QString s_secondaryHostUrl;
    static QString s_userAgent;

    static void setUserAgent(const QString& userAgent);

    // Account, device and settings.
    static BERequestPtr loginRequest(const QString& email, const QString& password);
    static BERequestPtr loginRequest(const QString& authToken);
    static BERequestPtr registerRequest(const QString& email, const QString& password, const QString& locale);
    static BERequestPtr changePasswordRequest(const QString& oldPassword, const QString& newPassword);
    static BERequestPtr logoutRequest();
    static BERequestPtr pingRequest();
    static BERequestPtr userDevicesRequest();
    static BERequestPtr userSpaceRequest();
    static BERequestPtr registerDeviceRequest(const QString& deviceName);
    static BERequestPtr fileGroupsExtensionsRequest();
    static BERequestPtr backendSettingsRequest();

    // Browsing, search and download.
    static BERequestPtr backupGetSnapshotDatesRequest(const QString& deviceId, uint pageSize, const QString& token);
    static BERequestPtr backupAddShortcutsRequest(const QString& deviceId, const QList<BackupShortcutData>& shortcuts);
    static BERequestPtr backupGetShortcutsRequest(const QString& deviceId);
    static BERequestPtr backupDirStructRequest(const QString& deviceId, uint snapshotDate, uint pageSize,
                                               const QString& token);
    static BERequestPtr backupGetFilesRequest(const QString& deviceId, const QString& parentDirectory,
                                              uint snapshotDate, uint pageSize, const QString& token);
    static BERequestPtr backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                                           uint pageSize);
    static BERequestPtr searchInBackupAndDriveRequest(const SearchFileData& searchData);
    static BERequestPtr backupDownloadFileRequest(const QString& deviceId, const QString& absItemName,
                                                  uint snapshotDate);

    // Snapshot and upload.
    static BERequestPtr backupSnapshotStartRequest(quint64 totalSize);
    static BERequestPtr backupSnapshotCompleteRequest();
    static BERequestPtr backupBeginUpload(const QList<BackupFileData*>& files);
    static BERequestPtr backupUploadParams(const QList<SnapshotJob*>& jobs);
    static BERequestPtr backupUploadUrls(const QList<SnapshotUrlData>& urlRequests);
    static BERequestPtr backupCompleteUpload(const QList<SnapshotJob*>& jobs);

    // Delete and support.
    static BERequestPtr deleteDirectory(const QString& directory, const QString& deviceId, uint snapshotDate,
                                        const QString& token);
    static BERequestPtr deleteBatchOfFiles(const QList<DeleteBatchOfFilesData>& files, const QString& deviceId,
                                           uint snapshotDate);
    static BERequestPtr supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                                            const QString& status);
    static BERequestPtr supportGetTicketProblemTypes();
    static BERequestPtr supportGetTickets(uint date);
    static BERequestPtr supportMarkAsRead(const QSet<int>& messageIds);
    static BERequestPtr supportReplyToTicket(uint ticketId, const QString& subject, const QString& message);
};

} // namespace service_refactor
