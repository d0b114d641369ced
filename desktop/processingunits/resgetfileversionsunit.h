#pragma once

#include <QPersistentModelIndex>

#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "records/fileversionsdata.h"

// Lists the backed-up versions of one file, page by page, optionally only those dated at or
// before a limit. The versions reply carries no id: run these units one after another
// (ResFileVersionsRunner), or their pages mix.
class ResGetFileVersionsUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr quint32 PAGE_SIZE = 100;
    static constexpr uint NO_LIMIT = 0xFFFFFFFF;

    ResGetFileVersionsUnit(const QString& absFileName, const QString& deviceId, bool markVersions,
                           const QPersistentModelIndex& selectedIndex, IpcCommunicator* ipc);
    ResGetFileVersionsUnit(const QString& absFileName, const QString& deviceId, bool markVersions,
                           uint maxSnapshotDate, const QPersistentModelIndex& selectedIndex, IpcCommunicator* ipc);
    ~ResGetFileVersionsUnit() override;

    void process() override;

signals:
    // Error 0 with the versions kept, in reply order, and their total size; or an error with an
    // empty list and 0. The receiver takes the versions (takeHanded()); those nobody took go
    // with the holder.
    void done(uint error, QPersistentModelIndex selectedIndex, FileVersionsBatch fileVersions, qulonglong size);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupFileVersionsResult(uint errorCode, QString response);

private:
    void requestPage();
    void finish(uint errorCode);
    const QPersistentModelIndex& selectedIndex() const;

    // Holds the caller's index on the caller's thread, where it is let go: a persistent index
    // dropped on the pool thread would unregister from its model there.
    QObject* m_indexKeeper = nullptr;
    QString m_absFileName;
    QString m_deviceId;
    ListingPager m_pager;
    bool m_markVersions = false;
    uint m_maxSnapshotDate = NO_LIMIT;
    qulonglong m_totalSize = 0;
    FileVersionsDataList m_versions;
};
