#pragma once

#include <QMap>
#include <QThread>

#include <atomic>

#include "filesystem/orvfsitem.h"
#include "selection/backupgroupdata.h"

// Collects, on its own thread, the top-most fully checked named items that cover every fully
// checked item of the checked categories (each once), for the setup wizard.
//
// The items are the scan trees' own nodes, read without a lock: the caller must not change or
// free them until the thread has finished (isFinished(), or after stopRetrieval() returned with
// the thread ended, or after the getter is deleted).
class BackupGroupSelectedItemsGetter : public QThread
{
    Q_OBJECT
public:
    explicit BackupGroupSelectedItemsGetter(QObject* parent = nullptr);
    // Stops a running retrieval and waits until the thread has ended.
    ~BackupGroupSelectedItemsGetter() override;

    // False, doing nothing, for an empty map or while a retrieval runs.
    bool startRetrieval(const QMap<quint8, BackupGroupData>& groups);
    // Ends a running retrieval without retrievalFinished(); waits at most 5000 ms for the thread.
    void stopRetrieval();
    bool isRetrieving() const { return m_running.load(); }

signals:
    // From the worker thread: connect it queued.
    void retrievalFinished(OrvFsItemSet items);

protected:
    void run() override;

private:
    // Set before the thread starts (two quick calls cannot both start one), cleared to stop.
    std::atomic<bool> m_running{false};
    QMap<quint8, BackupGroupData> m_groups;
};
