#pragma once

#include <QDateTime>
#include <QMap>

#include "ipc/ipcmessagetypes.h"
#include "orvjobs/orvmanagedjob.h"
#include "selection/restoreitemdata.h"

class OrvJobsManager;

// Free and needed bytes of one restore by volume root (the home folder's path, a removable
// volume's mount path).
struct RestoreSpaceInfo
{
    // Free space, plus the current size of every local file a restored one replaces.
    QMap<QString, quint64> availableSpace;
    // The summed sizes of the files to restore.
    QMap<QString, quint64> requiredSpace;
};

// One restore: backed-up files and folders of one device as of one snapshot, written back to
// their places or into one chosen folder, with or without the folder structure. It lists its
// files (ResPrepareFilesUnit), lets the user settle clashes with files already there, checks
// the target volumes for room, records itself with its file list, hands the list to the service
// and follows its progress and completion into its row. Lives on the GUI thread; works through
// the manager's context.
class OrvRestoreJob : public OrvManagedJob
{
    Q_OBJECT
public:
    // A new restore passes an empty files list; a job rebuilt from a record may bring one.
    OrvRestoreJob(OrvJobsManager* manager, const QString& deviceName, RestoreItemDataSPtr itemsTree,
                  const QString& deviceId, const QString& restoreLocation, quint64 snapshotDate,
                  const RestoreFileDataList& files, bool preserveFileStructure);
    ~OrvRestoreJob() override;

    JobData getJobData() const override;
    void start() override;
    void stop() override;

    // Drops a job that is still preparing: removed from the list and the database, and deleted.
    // The caller must not touch the job afterwards. Any other state is left alone.
    void abort();

    RestoreSpaceInfo calculateSpace(const RestoreFileDataList& files) const;
    // The restore-started notice (not waited for); its acceptance pops up the tray window.
    void showInitiateRestoreDialog(uint filesCount, quint64 totalSize);

    RestoreItemDataSPtr itemsTree() const { return m_itemsTree; }
    const QString& deviceId() const { return m_deviceId; }
    const QString& restoreLocation() const { return m_restoreLocation; }
    quint64 snapshotDate() const { return m_snapshotDate; }
    const RestoreFileDataList& files() const { return m_files; }
    bool preserveFileStructure() const { return m_preserveFileStructure; }

signals:
    void jobIndexed();
    void enumerationProgress(QString absFileName);

public slots:
    void onRestoreFilesListReady(uint error, RestoreFileDataList files, RestoreFileDataList conflicts, int filesCount,
                                 qulonglong totalSize);
    void onRestoreProgress(uint progress, qlonglong estimatedTime, uint completedFilesCount);
    void onRestoreCompleted(uint completedFiles, QDateTime date, uint errorCode);

private:
    // After a nested dialog: false when the job was stopped, replaced as current job or started
    // over meanwhile, and must not go on with this result.
    bool stillPreparing(quint64 round) const;
    void startPreparing();
    void failPreparing(const QMap<quint8, bool>& conditions);
    // The first volume short of room, visiting in key order; false when all fit.
    bool findShortVolume(const RestoreSpaceInfo& space, quint64& available, quint64& required) const;
    void sendToService();
    void listenToService();
    void showStarted(bool hideDone);

    RestoreItemDataSPtr m_itemsTree;
    QString m_deviceId;
    QString m_restoreLocation;
    quint64 m_snapshotDate = 0;
    RestoreFileDataList m_files;
    bool m_preserveFileStructure = true;
    // Counts the preparations, so a result handled across a dialog sees when it went stale.
    quint64 m_prepareRound = 0;
};

// The record of a restore job whose file list is ready: key 1 the number of files, the
// restore's own keys, key 16 one item per file (path, size, version date, action, SHA-256).
JobData toJobData(const OrvRestoreJob& job, const RestoreFileDataList& files);
