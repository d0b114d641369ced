#pragma once

#include "pathtags/tagmanager.h"
#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "selection/restoreitemdata.h"

// Lists the folder structure of one device's backup as of one snapshot (0 = the latest), page
// by page, into one detached tree of folders with their own file counts. Top-level folders get
// their display text (a standard folder's name, or the tag expanded) and special-folder id.
// The structure reply carries no id: run one of these at a time.
class RestoreDirStruct : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr quint32 PAGE_SIZE = 1000;

    // Without tags, a tag manager of its own reads this machine's folders.
    RestoreDirStruct(const QString& deviceId, quint64 snapshotDate, IpcCommunicator* ipc,
                     const TagManager* tags = nullptr);

    void process() override;

signals:
    // Exactly once per run. A null tree: stopped (error 0) or failed.
    void done(uint errorCode, RestoreItemDataSPtr rootItem);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupDirStructResult(uint errorCode, QString response);

private:
    void requestPage();
    void nameTopLevelFolders();
    void finish(uint errorCode, const RestoreItemDataSPtr& root);

    RestoreItemDataSPtr m_rootItem;
    QString m_deviceId;
    quint64 m_snapshotDate = 0;
    ListingPager m_pager;
    TagManager m_tags;
};
