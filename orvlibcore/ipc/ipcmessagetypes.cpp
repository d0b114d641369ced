#include "ipc/ipcmessagetypes.h"

#include "ipc/ipcmessage.h"

void registerIpcMetaTypes()
{
    qRegisterMetaType<IpcMessage>("IpcMessage");
    qRegisterMetaType<DeleteBatchOfFilesData>("DeleteBatchOfFilesData");
    qRegisterMetaType<BackupFileDataList>("BackupFileDataList");
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
    qRegisterMetaType<BackupShortcutDataList>("BackupShortcutDataList");
    qRegisterMetaType<SearchFileData>("SearchFileData");
    qRegisterMetaType<DeleteBatchOfFilesDataList>("DeleteBatchOfFilesDataList");
    qRegisterMetaType<QSet<qint32>>("QSet< qint32 >");
}
