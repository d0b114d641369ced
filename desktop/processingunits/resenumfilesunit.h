#pragma once

#include <QStringList>

#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "selection/restoreitemdata.h"

class TagManager;

// Turns a selection in a tree of backed-up items into a flat list of backed-up files: files
// already in memory are taken from the tree, every selected folder whose content was never
// loaded is listed from the service (folder listing, page by page, breadth-first). The complete
// list goes to processEnumeratedFiles() of a subclass; without one, done() carries it.
//
// Folder-listing replies reach every unit; the caller id (CallerId) keeps them apart, so one unit
// per id at a time.
class ResEnumFilesUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    // Caller ids of the folder listing, one per kind of unit.
    enum CallerId : int { RestorePreparationId = 0, DeletePreparationId = 1, DeleteFilesId = 2, BrowserContentId = 3 };
    static constexpr quint32 PAGE_SIZE = 1000;
    static constexpr int PROGRESS_STEP = 10;

    // Root form: the walk starts at the root's children, shortcut items (linked copy set) skipped.
    ResEnumFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId, quint64 snapshotDate,
                     IpcCommunicator* ipc, const TagManager* tags);
    // List form: the walk starts with these items (not owned; they must outlive the unit); a
    // given file is taken whatever its check state.
    ResEnumFilesUnit(const QList<RestoreItemData*>& items, const QString& deviceId, quint64 snapshotDate,
                     IpcCommunicator* ipc, const TagManager* tags);
    ~ResEnumFilesUnit() override;

    void process() override;

signals:
    // Error 0 with the list, or an error with an empty one. The receiver takes the nodes
    // (takeHanded()); those nobody took, a receiver gone before the delivery, go with the holder.
    void done(uint error, RestoreItemBatch filesEnumerated);
    // Every tenth file found or handled: its local path.
    void progress(QString absFileName);

protected:
    // The list is complete: a subclass takes m_files, reports and returns true.
    virtual bool processEnumeratedFiles();
    // The unit ends without a list: a subclass reports the code.
    virtual void processError(uint errorCode);

    void reportProgress(const QString& path);
    void linkLost(quint32 errorCode) override;

    RestoreItemDataList m_files;
    int m_requestId = -1;
    const TagManager* m_tags = nullptr;

private slots:
    void onBackupGetFilesResult(uint errorCode, QString response, int id);

private:
    void collectSelectedItems();
    void takeFile(const RestoreItemData* node);
    bool takeNextFolder();
    void requestPage();
    void fail(uint errorCode);

    RestoreItemDataSPtr m_root;
    QList<RestoreItemData*> m_items;
    QString m_deviceId;
    quint64 m_snapshotDate = 0;
    ListingPager m_pager;
    QString m_parentDir;
    QStringList m_foldersToList;
    int m_progressCounter = 0;
};
