#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One request for upload addresses: the job and the part numbers still without an address.
class SnapshotUrlData
{
public:
    SnapshotUrlData() = default;
    SnapshotUrlData(const QString& jobId, QList<uint> partNumbers, QList<uint> signPartNumbers)
        : jobId(jobId), partNumbers(std::move(partNumbers)), signPartNumbers(std::move(signPartNumbers))
    {
    }

    QString jobId;
    QList<unsigned int> partNumbers;
    QList<unsigned int> signPartNumbers;
};

using SnapshotUrlDataList = QList<SnapshotUrlData>;

Q_DECLARE_METATYPE(SnapshotUrlData)
Q_DECLARE_METATYPE(SnapshotUrlDataList)
