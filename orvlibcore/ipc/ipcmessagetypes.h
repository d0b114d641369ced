#pragma once

// Message type codes and the records that cross the local socket between the two programs.

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QVariant>
#include <QVector>

#include "ipc/deletebatchoffilesdata.h"

enum class IpcMessageType : quint16 {
    Handshake = 1,
    Login = 2,
    LoginToken = 3,
    SignUp = 4,
    Logout = 5,
    ChangePassword = 6,
    UserDevices = 7,
    UserSpace = 8,
    RegisterDevice = 9,
    BackupGetSnapshotDates = 10,
    BackupAddShortcuts = 11,
    BackupGetShortcuts = 12,
    BackupDirStruct = 13,
    BackupGetFiles = 14,
    BackupFileVersions = 15,
    DriveCurrentState = 16,
    DriveNotifications = 17,
    BackupStartSnapshot = 18,
    BackupCompleteSnapshot = 19,
    BackupIndexingStarted = 20,
    BackupInProgress = 21,
    BackupUploadProgress = 22,
    BackupCompleted = 23,
    RestoreInProgress = 24,
    RestoreProgress = 25,
    RestoreCompleted = 26,
    SearchInBackupAndDrive = 27,
    RestoreStart = 28,
    FileGroupsExtensions = 29,
    ProxySettings = 30,
    ResetProxySettings = 31,
    GetLastJobData = 32,
    DeleteDirectory = 33,
    DeleteBatchOfFiles = 34,
    Reserved35 = 35,
    ClientInfo = 36,
    SupportCreateTicket = 37,
    SupportGetTicketProblemTypes = 38,
    SupportGetTickets = 39,
    SupportMarkAsRead = 40,
    SupportReplyToTicket = 41,
    BackendSettings = 42,
    StartUpdater = 43,
    ProfileUpdate = 44,
    NoConnection = 45,
    AuthenticationError = 46,
};

inline constexpr quint16 toCode(IpcMessageType type) { return static_cast<quint16>(type); }

// Property maps keyed by small integers; the key type fixes its width on the wire
// (quint8: 1 byte, quint16: 2 bytes, int: 4 bytes). The keys themselves belong to the
// subsystems that fill the records.
using BackupFileData = QHash<quint8, QVariant>;
using BackupFileDataList = QVector<BackupFileData>;
using BackupShortcutData = QHash<quint8, QVariant>;
using BackupShortcutDataList = QList<BackupShortcutData>;
using RestoreFileData = QMap<quint8, QVariant>;
using RestoreFileDataList = QVector<RestoreFileData>;
using DriveNotification = QMap<quint8, QVariant>;
using DriveNotificationList = QVector<DriveNotification>;
using SearchFileData = QMap<quint16, QVariant>;
using JobData = QMap<int, QVariant>;
using DeleteBatchOfFilesDataList = QList<DeleteBatchOfFilesData>;

// Registers every IPC record type (and the proxy settings) under the names queued connections
// use; the one list for both programs. Safe to call more than once.
void registerIpcMetaTypes();
