#include "ipc/ipcmessagetypes.h"

void registerIpcMetaTypes()
{
    qRegisterMetaType<DeleteBatchOfFilesData>("DeleteBatchOfFilesData");
    qRegisterMetaType<BackupFileDataList>("BackupFileDataList");
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
    qRegisterMetaType<BackupShortcutDataList>("BackupShortcutDataList");
    qRegisterMetaType<SearchFileData>("SearchFileData");
    qRegisterMetaType<DeleteBatchOfFilesDataList>("DeleteBatchOfFilesDataList");
    qRegisterMetaType<QSet<qint32>>("QSet< qint32 >");
}
