#pragma once

#include <QPersistentModelIndex>
#include <QSharedDataPointer>

#include "filesystem/fschangerecord.h"
#include "filesystem/fsfoldersnapshot.h"

class FsEnumerationTaskPrivate;

// A request to compare a listed folder with the disk, and then its answer. Implicitly shared.
// The folder index is the model row whose internal pointer is the folder's OrvFsItem; it is
// dereferenced on the model's (GUI) thread only. The snapshot is what the scanner thread uses.
class FsEnumerationTask
{
public:
    FsEnumerationTask();
    explicit FsEnumerationTask(const QPersistentModelIndex& folderIndex);
    FsEnumerationTask(const FsEnumerationTask& other);
    FsEnumerationTask& operator=(const FsEnumerationTask& other);
    ~FsEnumerationTask();

    QPersistentModelIndex getFolderIndex() const;

    const FsFolderSnapshot& getSnapshot() const;
    void setSnapshot(const FsFolderSnapshot& snapshot);

    const FsChangeRecordList& getRecords() const;
    void setRecords(const FsChangeRecordList& records);

private:
    QSharedDataPointer<FsEnumerationTaskPrivate> d;
};
