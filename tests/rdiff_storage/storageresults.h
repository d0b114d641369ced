/*
 * Gathers three kinds of storage signal into one list of results and a few counters that a test
 * can poll. The slots run when the event loop of the thread owning this object turns, so a test
 * has to process events before it reads them, and no lock is needed.
 */
#pragma once

#include <QList>
#include <QObject>

#include "filestorage/filestoragecomm.h"

// Collects FileStorageComm's broadcasts on the test's thread, as the real consumers do
// (queued connection).
class StorageResults : public QObject
{
    Q_OBJECT
public:
    explicit StorageResults(FileStorageComm* storage)
    {
        connect(storage, &FileStorageComm::jobFinished, this,
                [this](const FileStorageJobData& data) {
                    // Bytes that came with the end of a download and had no dataDownloaded of
                    // their own. A missing value adds 0, so the sum over both signals is the
                    // total.
                    downloaded += data.value(FileStorageJobDataField::DownloadedBytes).toULongLong();
                    results.append(data);
                    if (data.value(FileStorageJobDataField::Type).toInt() == FSJobType::Upload)
                        ++broadcastUploads;
                },
                Qt::QueuedConnection);
        // A part upload's own report, kept in the same form as the others.
        connect(storage, &FileStorageComm::uploadFinished, this,
                [this](const UploadPartResult& result) {
                    // Rebuilt field by field, so uploads and downloads can be looked up with the
                    // same keys.
                    FileStorageJobData data;
                    data.insert(FileStorageJobDataField::Type, int(FSJobType::Upload));
                    data.insert(FileStorageJobDataField::Id, result.jobId);
                    data.insert(FileStorageJobDataField::StatusCode, uint(result.statusCode));
                    data.insert(FileStorageJobDataField::ErrorCode, uint(result.errorCode));
                    data.insert(FileStorageJobDataField::ETag, result.etag);
                    data.insert(FileStorageJobDataField::IsSign, result.isSign);
                    data.insert(FileStorageJobDataField::Part, uint(result.part));
                    data.insert(FileStorageJobDataField::PartSize, uint(result.partSize));
                    results.append(data);
                    ++uploadReports;
                },
                Qt::QueuedConnection);
        connect(storage, &FileStorageComm::dataDownloaded, this,
                [this](quint64 size) { downloaded += size; }, Qt::QueuedConnection);
    }

    // Counts reports, not jobs: a job reported twice gives 2.
    int countFor(const QString& id) const
    {
        int n = 0;
        for (const FileStorageJobData& data : results)
            n += data.value(FileStorageJobDataField::Id).toString() == id ? 1 : 0;
        return n;
    }

    // In order of arrival. Without a match it returns an empty record, whose fields read as 0 or
    // empty text, so check countFor first if that matters.
    FileStorageJobData firstFor(const QString& id) const
    {
        for (const FileStorageJobData& data : results)
            if (data.value(FileStorageJobDataField::Id).toString() == id)
                return data;
        return FileStorageJobData();
    }

    QList<FileStorageJobData> results;
    quint64 downloaded = 0;
    int uploadReports = 0;    // through uploadFinished
    int broadcastUploads = 0; // uploads on jobFinished: none should be
};
