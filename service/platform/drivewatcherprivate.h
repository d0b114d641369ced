#pragma once

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

#include "drive/idrivewatcher.h"

struct OrvFsEntry;

namespace platform_linux {

// The drive watcher on inotify. It holds the snapshot of the watched folder, watches the folder
// and every folder below it (links are not followed) and, on a thread of its own, turns each
// folder the kernel names into a rescan, a diff against the snapshot and newChanges().
// Its signals are those of IDriveWatcher; its operations are called from the owner's thread.
class DriveWatcherPrivate : public IDriveWatcher, public QThread
{
public:
    // One folder in which something happened, with the inotify bits seen for it.
    using FolderEvent = QPair<QString, quint32>;
    using EventBatch = QVector<FolderEvent>;
    // Events of one folder within this many ms of the batch's first event form one rescan.
    static constexpr int LATENCY_MS = 500;

    DriveWatcherPrivate();
    ~DriveWatcherPrivate() override;

    void startUp() override;
    void cleanUp() override;
    void addFolder(const QString& path) override;
    void removeFolder(const QString& path) override;

    // Replaces the snapshot by a fresh one of path without watching; addFolder does this first.
    void takeSnapshot(const QString& path);
    // Rescans the folders of one batch, in order; lost events rescan the whole watched folder.
    // Runs on the watcher's thread while watching; the seam for feeding batches without the kernel.
    void processBatch(const EventBatch& batch);
    void changesList(const QStringList& paths);

    bool isWatching() const { return m_inotifyFd >= 0; }
    const OrvFsEntry* snapshot() const { return m_snapshot; }

protected:
    void run() override;

private:
    void watchTree(const QString& path);
    void unwatchTree(const QString& path);
    void readEvents(EventBatch& batch);
    void reportWatchFailure(const QString& path, int err);
    void closeStream();

    std::atomic_bool m_starting{true};
    OrvFsEntry* m_snapshot = nullptr;
    int m_inotifyFd = -1;
    int m_wakeFd = -1;
    QHash<int, QString> m_folders; // watch descriptor -> folder path
    QHash<QString, int> m_watches; // folder path -> watch descriptor
    bool m_failureReported = false;
};

} // namespace platform_linux
