#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <atomic>

#include "ipc/ipcmessagetypes.h"
#include "managerthread.h"
#include "pathtags/tagmanager.h"
#include "restore/restorejob_refactor.h"

class QTimer;

namespace service_refactor {

class RestoreManager;

// Lives on the restore manager's thread; receives its queued start call.
class RestoreManagerSync : public QObject
{
    Q_OBJECT
public:
    explicit RestoreManagerSync(RestoreManager* manager) : m_manager(manager) {}

private slots:
    void startRestore(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                      const RestoreFileDataList& files, bool preserveFileStruct);

private:
    RestoreManager* m_manager;
};

// Runs one restore at a time for the session-based managers: decides each file's destination
// and keeps at most ten restore jobs working, topping up from the list as jobs end. Logs failed
// jobs, the progress (at most once a second) and the end; reports nothing to the desktop.
class RestoreManager : public ManagerThread
{
    Q_OBJECT
    friend class RestoreManagerSync;

public:
    static constexpr int MAX_JOBS = 10;
    static constexpr int UPDATE_INTERVAL_MS = 50;
    static constexpr int PROGRESS_INTERVAL_MS = 1000;

    // The services are not owned and must outlive the manager's thread.
    explicit RestoreManager(const RestoreJobServices& services, TagManager::VolumeSource volumes = {});
    ~RestoreManager() override;

    // Callable from any thread; ignored while the thread does not run or a restore is running.
    void startRestore(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                      const QVector<RestoreFileData>& files, bool preserveFileStruct);

    // Destination of a record's path (tag form), or empty when the path is refused: a ".."
    // component, a place outside the restore folder, or no place at all.
    QString getAbsFileName(const QString& path, const QSet<QString>& takenNames) const;
    void setLocation(const QString& location, bool preserveFileStruct);

    // The timers run: a restore is in progress.
    bool isWorking() const { return m_working; }
    // Read once the thread has stopped.
    quint64 totalSize() const { return m_totalSize; }

protected:
    void run() override;
    // Made through here, so that tests can hand in jobs of their own.
    virtual QSharedPointer<RestoreJob> createJob(quint8 action, quint32 snapshotDate, const QString& path,
                                                 const QString& destination);

private slots:
    void onUpdateTimeout();
    void onProgressUpdateTimeout();
    void onDownloaded(int downloaded);

private:
    void startRestoreSync(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId,
                          const RestoreFileDataList& files, bool preserveFileStruct);
    void startWorking();
    void stopWorking();
    QList<QSharedPointer<RestoreJob>> prepareJobs(quint32 count);

    RestoreJobServices m_services;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_progressTimer = nullptr;
    SharedCompanion<RestoreManagerSync, RestoreManager> m_sync;
    TagManager m_tagManager;
    QString m_location;
    RestoreFileDataList m_files;
    QList<QSharedPointer<RestoreJob>> m_jobs;
    bool m_preserveFileStruct = true;
    quint64 m_downloadedSinceTick = 0;
    quint64 m_downloadedTotal = 0;
    quint64 m_totalSize = 0;
    double m_progress = 0;
    std::atomic<bool> m_working{false};
};

} // namespace service_refactor
