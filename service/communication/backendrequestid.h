#pragma once

#include <QtGlobal>

// Which back-end operation a request is (IOrvHttpRequest::getId()). The session worker routes
// replies, queues and re-logs in by it.
namespace BackendRequestId {
enum Id : quint16 {
    SignUp = 1,
    Login = 2,
    Logout = 3,
    Ping = 4,
    UserSpace = 5,
    UserDevices = 6,
    RegisterDevice = 7,
    BackupGetSnapshotDates = 8,
    BackupAddShortcuts = 9,
    BackupGetShortcuts = 10,
    BackupDirStruct = 11,
    BackupGetFiles = 12,
    BackupFileVersions = 13,
    BackupSnapshotStart = 14,
    BackupSnapshotComplete = 15,
    BackupBeginUpload = 16,
    BackupUploadParams = 17,
    BackupUploadUrls = 18,
    BackupCompleteUpload = 19,
    SearchInBackupAndDrive = 20,
    BackupDownloadFile = 21,
    FileGroupsExtensions = 22,
    DeleteDirectory = 23,
    DeleteBatchOfFiles = 24,
    ChangePassword = 25,
    SupportCreateTicket = 26,
    SupportGetTicketProblemTypes = 27,
    SupportGetTickets = 28,
    SupportMarkAsRead = 29,
    SupportReplyToTicket = 30,
    BackendSettings = 31
};
}
