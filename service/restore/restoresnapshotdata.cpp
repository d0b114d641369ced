#include "restore/restoresnapshotdata.h"

RestoreSnapshotData::RestoreSnapshotData(const QString& location, const QString& deviceId,
                                         const QString& deviceName, qint64 jobId,
                                         const RestoreFileDataList& files, bool preserveFileStruct)
    : location(location)
    , deviceId(deviceId)
    , deviceName(deviceName)
    , jobId(jobId)
    , files(files)
    , preserveFileStruct(preserveFileStruct)
{
}

void RestoreSnapshotData::reset()
{
    location.clear();
    deviceId.clear();
    deviceName.clear();
    files.clear();
    jobId = 0;
    errorCode = 0;
}
