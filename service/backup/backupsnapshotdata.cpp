#include "backup/backupsnapshotdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

void BackupSnapshotData::setSnapshotFiles(const QList<BackupFileData*>& files)
{
    snapshotFiles = files;
    filesCount = files.size();
    totalSize = 0;
    for (const BackupFileData* file : files)
        totalSize += file ? file->value(BackupFileDataField::Size).toULongLong() : 0;
}

void BackupSnapshotData::reset()
{
    snapshotDate.clear();
    qDeleteAll(snapshotFiles);
    snapshotFiles.clear();
    qDeleteAll(snapshotJobs);
    snapshotJobs.clear();
    totalSize = 0;
    processedSize = 0;
    errorCode = 0;
    filesCount = 0;
    completedFiles = 0;
    failedFiles = 0;
    progress = 0;
    jobId = 0;
    estimatedTime = -1;
    progressStart = QDateTime();
}

void BackupSnapshotData::updateProgress(quint64 bytes)
{
    // In UTC: a local time takes Qt's process-wide environment lock, which request threads need.
    updateProgress(bytes, QDateTime::currentDateTimeUtc());
}

void BackupSnapshotData::updateProgress(quint64 bytes, const QDateTime& now)
{
    processedSize += bytes;
    double ratio = 0;
    if (totalSize != 0)
        ratio = double(processedSize) / double(totalSize);
    else if (filesCount != 0)
        ratio = double(completedFiles) / double(filesCount);
    // Nothing to measure (no bytes, no files) reads as 0 rather than a division by zero.
    progress = std::min(100.0, std::floor(ratio * 100.0));

    if (!progressStart.isValid()) {
        progressStart = now;
        return;
    }
    const qint64 elapsed = progressStart.secsTo(now);
    if (elapsed <= 0)
        return;
    const quint64 rate = processedSize / quint64(elapsed);
    if (rate == 0)
        return;
    const quint64 remaining = totalSize - processedSize; // wraps once more was counted than expected
    const quint64 seconds = remaining / rate + (remaining % rate != 0 ? 1 : 0);
    estimatedTime = seconds > quint64(std::numeric_limits<qint32>::max()) ? 0 : qint64(seconds);
}
