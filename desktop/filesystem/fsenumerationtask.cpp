/*
 * Keeps the folder index, its snapshot and the change records in one block behind a
 * QSharedDataPointer, so copying a task is cheap and a setter on one copy does not alter the
 * others.
 */
#include "filesystem/fsenumerationtask.h"

class FsEnumerationTaskPrivate : public QSharedData
{
public:
    QPersistentModelIndex folderIndex;
    FsFolderSnapshot snapshot;
    FsChangeRecordList records;
};

FsEnumerationTask::FsEnumerationTask()
    : d(new FsEnumerationTaskPrivate)
{
}

FsEnumerationTask::FsEnumerationTask(const QPersistentModelIndex& folderIndex)
    : d(new FsEnumerationTaskPrivate)
{
    d->folderIndex = folderIndex;
}

// Defaulted here and not in the header, because QSharedDataPointer needs the complete private
// class to copy or destroy it.
FsEnumerationTask::FsEnumerationTask(const FsEnumerationTask& other) = default;
FsEnumerationTask& FsEnumerationTask::operator=(const FsEnumerationTask& other) = default;
FsEnumerationTask::~FsEnumerationTask() = default;

QPersistentModelIndex FsEnumerationTask::getFolderIndex() const
{
    return d->folderIndex;
}

const FsFolderSnapshot& FsEnumerationTask::getSnapshot() const
{
    return d->snapshot;
}

void FsEnumerationTask::setSnapshot(const FsFolderSnapshot& snapshot)
{
    d->snapshot = snapshot;
}

const FsChangeRecordList& FsEnumerationTask::getRecords() const
{
    return d->records;
}

void FsEnumerationTask::setRecords(const FsChangeRecordList& records)
{
    d->records = records;
}
