/*
 * A plain value naming a job and its file and signature parts, comparable and registered for use
 * in QVariant and queued signals.
 */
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

    bool operator==(const SnapshotUrlData& other) const
    {
        // Order counts: part numbers {1, 2} and {2, 1} make two different requests.
        return jobId == other.jobId && partNumbers == other.partNumbers && signPartNumbers == other.signPartNumbers;
    }
    bool operator!=(const SnapshotUrlData& other) const { return !(*this == other); }

    QString jobId;
    QList<unsigned int> partNumbers;
    // Numbered apart from partNumbers, so the same number may stand in both.
    QList<unsigned int> signPartNumbers;
};

using SnapshotUrlDataList = QList<SnapshotUrlData>;

Q_DECLARE_METATYPE(SnapshotUrlData)
Q_DECLARE_METATYPE(SnapshotUrlDataList)
