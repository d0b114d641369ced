#pragma once

#include <QPersistentModelIndex>

#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "selection/restoreitemdata.h"

// Lists the files of one folder of the restore browser's tree, page by page, into one detached
// tree: the files only, in reply order, checked like the folder unless it is partly checked.
class RestoreFilesParentDir : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr quint32 PAGE_SIZE = 1000;

    // Folder path and check state come from the index's RestoreItemData. The unit only carries
    // the index back: the caller keeps a copy of its own until the unit is destroyed, so the
    // index is let go on the model's thread.
    RestoreFilesParentDir(const QPersistentModelIndex& folderIndex, const QString& deviceId, uint snapshotDate,
                          IpcCommunicator* ipc);

    void process() override;

signals:
    // Exactly once per run; selectedIndex is the folder's index. A null tree: stopped, the
    // folder left the model, or failed.
    void done(uint errorCode, QPersistentModelIndex selectedIndex, RestoreItemDataSPtr processedItemsRoot);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupGetFilesResult(uint errorCode, QString response, int id);

private:
    void requestPage();
    void finish(uint errorCode, const RestoreItemDataSPtr& root);

    QPersistentModelIndex m_index;
    QString m_deviceId;
    uint m_snapshotDate = 0;
    ListingPager m_pager;
    RestoreItemDataSPtr m_rootItem;
    QString m_parentPath;
    int m_parentCheckState = Qt::Unchecked;
};
