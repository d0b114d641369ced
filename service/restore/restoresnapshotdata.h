#pragma once

#include <QString>

#include "ipc/ipcmessagetypes.h"

// The restore request being run: what the desktop asked for, and the first failure code.
class RestoreSnapshotData
{
public:
    RestoreSnapshotData() = default;
    RestoreSnapshotData(const QString& location, const QString& deviceId, const QString& deviceName,
                        qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct);

    // Clears everything but preserveFileStruct, which every request sets anew.
    void reset();

    QString location;   // target folder; empty: every file back where it was backed up from
    QString deviceId;   // device whose backup is restored
    QString deviceName;
    qint64 jobId = 0;
    RestoreFileDataList files; // consumed while the jobs are built
    bool preserveFileStruct = true;
    quint32 errorCode = 0; // code of the first failed file; 0 while none failed
};
