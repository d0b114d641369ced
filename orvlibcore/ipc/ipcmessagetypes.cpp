/*
 * Registers the record types by name before they travel through queued connections. Some names are
 * aliases of one container type, such as RestoreFileData and DriveNotification, both QMap<quint8,
 * QVariant>; the lookup goes by the name as written in a signal, so each spelling is listed.
 */
#include "ipc/ipcmessagetypes.h"

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcmessage.h"

void registerIpcMetaTypes()
{
    qRegisterMetaType<IpcMessage>("IpcMessage");
    qRegisterMetaType<DeleteBatchOfFilesData>("DeleteBatchOfFilesData");
    qRegisterMetaType<DeleteBatchOfFilesDataList>("DeleteBatchOfFilesDataList");
    qRegisterMetaType<BackupFileData>("BackupFileData");
    qRegisterMetaType<BackupFileDataList>("BackupFileDataList");
    qRegisterMetaType<RestoreFileData>("RestoreFileData");
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
    qRegisterMetaType<BackupShortcutDataList>("BackupShortcutDataList");
    qRegisterMetaType<DriveNotification>("DriveNotification");
    qRegisterMetaType<DriveNotificationList>("DriveNotificationList");
    qRegisterMetaType<SearchFileData>("SearchFileData");
    qRegisterMetaType<JobData>("JobData");
    qRegisterMetaType<IOrvHttpProxy>("IOrvHttpProxy");
    qRegisterMetaType<QSet<qint32>>("QSet<qint32>");
}
