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
                    downloaded += data.value(FileStorageJobDataField::DownloadedBytes).toULongLong();
                    results.append(data);
                },
                Qt::QueuedConnection);
        connect(storage, &FileStorageComm::dataDownloaded, this,
                [this](quint64 size) { downloaded += size; }, Qt::QueuedConnection);
    }

    int countFor(const QString& id) const
    {
        int n = 0;
        for (const FileStorageJobData& data : results)
            n += data.value(FileStorageJobDataField::Id).toString() == id ? 1 : 0;
        return n;
    }

    FileStorageJobData firstFor(const QString& id) const
    {
        for (const FileStorageJobData& data : results)
            if (data.value(FileStorageJobDataField::Id).toString() == id)
                return data;
        return FileStorageJobData();
    }

    QList<FileStorageJobData> results;
    quint64 downloaded = 0;
};
