#pragma once

#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One backed-up file and the versions of it to delete.
class DeleteBatchOfFilesData
{
public:
    DeleteBatchOfFilesData() = default;
    DeleteBatchOfFilesData(const QString& absFileName, const QList<QDateTime>& snapshotDates);
    DeleteBatchOfFilesData(const DeleteBatchOfFilesData&) = default;
    DeleteBatchOfFilesData& operator=(const DeleteBatchOfFilesData&) = default;
    virtual ~DeleteBatchOfFilesData() = default;

    bool operator==(const DeleteBatchOfFilesData& other) const;
    bool operator!=(const DeleteBatchOfFilesData& other) const { return !(*this == other); }

    QString absFileName;
    QList<QDateTime> snapshotDates;
};

// Stream form: absFileName, quint32 count, then each date.
QDataStream& operator<<(QDataStream& out, const DeleteBatchOfFilesData& data);
QDataStream& operator>>(QDataStream& in, DeleteBatchOfFilesData& data);

Q_DECLARE_METATYPE(DeleteBatchOfFilesData)
