#include "filesystem/orvasyncenumerator.h"

#include <QCollator>

#include <algorithm>
#include <utility>
#include <vector>

#include "filesystem/fswalkerlinux.h"
#include "filesystem/orvfsitem.h"

namespace {

// The Added records in the order the tree keeps its children (OrvFsItem::sortsBefore: folders
// first, then locale-aware names), the other records where they were, so that the model inserts
// a listing's entries in blocks of rows. Sorted on the collator's sort keys, which order as its
// comparison does, at a fraction of the cost of comparing the names each time.
FsChangeRecordList inTreeOrder(const FsChangeRecordList& records)
{
    struct Entry
    {
        bool folder;
        QCollatorSortKey key;
        int index;
    };
    const QCollator collator;
    std::vector<Entry> added;
    std::vector<int> places;
    for (int i = 0; i < records.size(); ++i) {
        const FsChangeRecord& record = records.at(i);
        if (record.value(FsChange::Kind).toInt() != FsChange::Added)
            continue;
        added.push_back(Entry{record.value(FsChange::IsFolder).toBool(),
                              collator.sortKey(record.value(FsChange::Name).toString()), i});
        places.push_back(i);
    }
    if (added.size() < 2)
        return records;
    std::stable_sort(added.begin(), added.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.key.compare(b.key) < 0;
    });
    FsChangeRecordList sorted = records;
    for (size_t k = 0; k < added.size(); ++k)
        sorted[places[k]] = records.at(added[k].index);
    return sorted;
}

} // namespace

OrvAsyncEnumerator::OrvAsyncEnumerator()
    : IFsScanner(nullptr)
{
}

OrvAsyncEnumerator::~OrvAsyncEnumerator()
{
    stop();
}

void OrvAsyncEnumerator::addRequest(const FsEnumerationTask& task)
{
    const QPersistentModelIndex index = task.getFolderIndex();
    const auto* folder = index.isValid() ? static_cast<const OrvFsItem*>(index.internalPointer())
                                         : nullptr;
    if (!folder)
        return;
    // A task of our own, so that nothing the caller keeps is shared with the scanner thread.
    FsEnumerationTask request(index);
    request.setSnapshot(FsFolderSnapshot::fromItem(folder));
    QMutexLocker locker(&m_requestMutex);
    m_requests.append(std::move(request));
}

FsEnumerationTask OrvAsyncEnumerator::takeResult(bool* found)
{
    QMutexLocker locker(&m_resultMutex);
    while (!m_results.isEmpty()) {
        FsEnumerationTask task = m_results.takeLast();
        // The row may have gone while its folder was compared.
        if (task.getFolderIndex().isValid() && task.getFolderIndex().internalPointer()) {
            if (found)
                *found = true;
            return task;
        }
    }
    if (found)
        *found = false;
    return FsEnumerationTask();
}

void OrvAsyncEnumerator::restart()
{
    stop();
    // Set before start(): a stop() right after restart() must not be undone by the new run.
    setRunningFlag(true);
    start(QThread::InheritPriority);
}

void OrvAsyncEnumerator::stop()
{
    stopAndWait();
    {
        QMutexLocker locker(&m_requestMutex);
        m_requests.clear();
    }
    QMutexLocker locker(&m_resultMutex);
    m_results.clear();
}

void OrvAsyncEnumerator::run()
{
    while (runningFlag()) {
        FsEnumerationTask task;
        bool haveTask = false;
        {
            QMutexLocker locker(&m_requestMutex);
            if (!m_requests.isEmpty()) {
                task = m_requests.takeLast();
                haveTask = true;
            }
        }
        if (!haveTask) {
            QThread::msleep(IDLE_POLL_MS);
            continue;
        }
        task.setRecords(inTreeOrder(FsWalkerLinux::listChanges(this, task.getSnapshot())));
        // Moved, never copied: the model index inside must not lose its last reference here.
        QMutexLocker locker(&m_resultMutex);
        m_results.append(std::move(task));
    }
}
