#pragma once

#include <QMutex>
#include <QThread>

#include <atomic>

#include "filesystem/excludefilter.h"

class OrvFsItem;

// Base of the background file-system scanners: the running flag, the exclusion filter and the
// walks. A subclass sets the running flag when its work starts and walks from its run();
// clearing the flag stops every walk after the entry in hand. A subclass that runs its own
// run() stops its thread in its own destructor (stopAndWait()), before its part is gone.
class IFsScanner : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned long STOP_TIMEOUT_MS = 60000;

    explicit IFsScanner(QObject* parent);
    ~IFsScanner() override;

    bool runningFlag() const { return m_running; }
    void setRunningFlag(bool running) { m_running = running; }

    void setExcludeFilter(const ExcludeFilter& filter);
    ExcludeFilter getExcludeFilter() const;

    bool applyExclusions() const { return m_applyExclusions; }
    void setApplyExclusions(bool apply) { m_applyExclusions = apply; }
    bool inheritCheckState() const { return m_inheritCheckState; }
    void setInheritCheckState(bool inherit) { m_inheritCheckState = inherit; }

    // True when the filter drops this entry (read under the mutex; ignores apply-exclusions).
    bool isExcluded(const QString& fullPath, const QString& name, bool isFolder, quint64 size) const;

    // Depth-first walk without recursion; of one folder's subfolders the last listed is entered
    // first. Call from run().
    void scanTree(const QString& rootPath, OrvFsItem* rootItem);
    // One level, subfolders not descended; false when the folder cannot be listed.
    bool scanDir(OrvFsItem* folder, const QString& path);

    // Every entry that passed the exclusions: false drops it (the item is deleted).
    virtual bool processItem(OrvFsItem* item, const QString& fullPath);
    // After a kept item was appended to its parent.
    virtual void onItemAdded(OrvFsItem* item);

protected:
    // Clears the flag and waits for the thread; a thread that outlives the stop timeout is
    // waited for without limit, since destroying a running thread aborts the process.
    void stopAndWait();

private:
    std::atomic_bool m_running{false};
    ExcludeFilter m_filter;
    std::atomic_bool m_applyExclusions{true};
    std::atomic_bool m_inheritCheckState{true};
    mutable QMutex m_mutex;
};
