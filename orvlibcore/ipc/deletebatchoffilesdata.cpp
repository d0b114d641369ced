#include "ipc/deletebatchoffilesdata.h"

#include "ipc/ipcstreamreader.h"

DeleteBatchOfFilesData::DeleteBatchOfFilesData(const QString& absFileName, const QList<QDateTime>& snapshotDates)
    : absFileName(absFileName), snapshotDates(snapshotDates)
{
}

bool DeleteBatchOfFilesData::operator==(const DeleteBatchOfFilesData& other) const
{
    return absFileName == other.absFileName && snapshotDates == other.snapshotDates;
}

QDataStream& operator<<(QDataStream& out, const DeleteBatchOfFilesData& data)
{
    // Same layout as Qt's QList form: count, then each element.
    return out << data.absFileName << data.snapshotDates;
}

QDataStream& operator>>(QDataStream& in, DeleteBatchOfFilesData& data)
{
    data = DeleteBatchOfFilesData();
    in >> data.absFileName;
    ipc_stream::read(in, data.snapshotDates);
    return in;
}
