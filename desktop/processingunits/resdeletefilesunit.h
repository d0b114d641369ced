#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "ipc/ipcmessagetypes.h"
#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "records/fileversionstreedata.h"
#include "selection/restoreitemdata.h"

// Deletes what the user confirmed of one device's backup: folders in which nothing is kept in
// one folder delete, other folders listed and their files deleted in batches of up to 100
// records (a record without dates takes the file with all its versions). One request is out at
// a time; folder listings carry caller id 2, the other three replies carry no id, so no other
// component may send versions, folder-delete or batch-delete requests while this unit runs.
class ResDeleteFilesUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr int BATCH_SIZE = 100;
    static constexpr quint32 LIST_PAGE_SIZE = 1000;
    static constexpr quint32 VERSIONS_PAGE_SIZE = 100;

    // What the unit reads of a prepared row, copied at construction: the rows stay the caller's
    // and may be freed while a stopped unit still runs.
    struct PreparedFile
    {
        QString path;
        int markState = 0;
        uint date = 0;
        uint currentVersionDate = 0;
        bool versionsLoaded = false;
        QList<QDateTime> markedDates;
    };

    // The unit owns the selected items (detached copies named by their full path, folders
    // ending in "/"). snapshotDate 0 lists the latest snapshot; deletes then name latestSnapshotDate.
    ResDeleteFilesUnit(const FileVersionsTreeDataList& files, const QList<RestoreItemData*>& selectedItems,
                       const QString& deviceId, uint snapshotDate, uint latestSnapshotDate, IpcCommunicator* ipc);
    ~ResDeleteFilesUnit() override;

    void process() override;

    // The folders above a path: ":home:/a/b.txt" gives ":home:/a/" and ":home:/".
    static QStringList ancestorFolders(const QString& path);

signals:
    // Once: 0, an IPC error, the back end's code from a delete reply, or ERROR_UNIT_STOPPED.
    void done(uint error);
    // The running count of deleted entries (versions of batch files, files of deleted folders).
    void progress(uint deletedVerCount);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupGetFilesResult(uint errorCode, QString response, int id);
    void onDeleteBatchOfFilesResult(uint errorCode, QString response);
    void onDeleteDirectoryResult(uint errorCode, QString response);
    void onBackupFileVersionsResult(uint errorCode, QString response);

private:
    enum class Expect { Nothing, Listing, Versions, FolderDelete, BatchDelete };

    void classify();
    void nextStep();
    // The awaited reply without an error; else false (an error ends the unit).
    bool accept(Expect expected, uint errorCode);
    // False when the page is refused (the unit then ends).
    bool readPage(const QString& response);
    // True when the next page was asked for; else the listing is over and forgotten.
    bool askNextPage(void (ResDeleteFilesUnit::*send)());
    void finish(uint code);
    void addDeleted(uint count);
    void sendListing();
    void sendVersions();
    void sendFolderDelete();
    void sendBatch();
    void appendToBatch(const QString& path, const QList<QDateTime>& dates);

    QList<PreparedFile> m_prepared;
    QList<RestoreItemData*> m_queue;
    QString m_deviceId;
    uint m_snapshotDate = 0;
    uint m_deleteSnapshotDate = 0;
    QHash<QString, PreparedFile> m_olderVersionFiles;
    QHash<QString, QList<QDateTime>> m_partlyDeleted;
    QSet<QString> m_keptFiles;
    QSet<QString> m_blockedFolders;
    DeleteBatchOfFilesDataList m_batch;
    QString m_currentPath;
    uint m_versionDateLimit = 0;
    QList<QDateTime> m_collectedDates;
    ListingPager m_pager;
    uint m_deletedCount = 0;
    Expect m_expect = Expect::Nothing;
};
