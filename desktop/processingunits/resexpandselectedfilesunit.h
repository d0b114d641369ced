#pragma once

#include "processingunits/iprocessingunit.h"
#include "selection/restoreitemdata.h"

// Turns the restore page's selection into the tree a restore job starts from: copies of the
// selected items under a new root. A selected folder below which a file has another version
// picked than its listed one is replaced by copies of its loaded content, recursively, so that
// the picked version is restored instead of the whole folder's listed ones. Talks to no service.
class ResExpandSelectedFilesUnit : public IProcessingUnit
{
    Q_OBJECT
public:
    // The items belong to the tree behind restoreRoot, which the unit keeps alive while it runs.
    ResExpandSelectedFilesUnit(const RestoreItemDataSPtr& restoreRoot, const QList<RestoreItemData*>& selectedItems);

    void process() override;
    bool needsEventLoop() const override { return false; }

signals:
    // Not emitted after a stop.
    void done(RestoreItemDataSPtr expandedFilesRoot);

private:
    bool expandFolder(const RestoreItemData* folder);
    void addItemCopy(const RestoreItemData* item);

    RestoreItemDataSPtr m_restoreRoot;
    QList<RestoreItemData*> m_selectedItems;
    RestoreItemDataSPtr m_expandedRoot;
};
