#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"

// The backup snapshot in progress: its files and upload jobs, sizes, counters, percent and the
// estimate of the time left. Held by value by the backup worker and used only on its thread.
class BackupSnapshotData
{
public:
    BackupSnapshotData() = default;
    // Releases the lists without deleting the records; only reset() deletes them.
    ~BackupSnapshotData() = default;

    // Takes the records over; filesCount and totalSize (sum of key 3) follow them.
    void setSnapshotFiles(const QList<BackupFileData*>& files);
    void reset();
    void updateProgress(quint64 bytes);
    // The same with an explicit clock reading.
    void updateProgress(quint64 bytes, const QDateTime& now);

    QString snapshotDate;
    QList<BackupFileData*> snapshotFiles;
    QList<SnapshotJob*> snapshotJobs;
    quint64 totalSize = 0;
    quint64 processedSize = 0;
    uint errorCode = 0;
    int filesCount = 0;
    int completedFiles = 0;
    int failedFiles = 0;
    double progress = 0;
    qint64 estimatedTime = -1;
    QDateTime progressStart;
    qint64 jobId = 0;
};
