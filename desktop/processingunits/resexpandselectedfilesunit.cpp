#include "processingunits/resexpandselectedfilesunit.h"

ResExpandSelectedFilesUnit::ResExpandSelectedFilesUnit(const RestoreItemDataSPtr& restoreRoot,
                                                       const QList<RestoreItemData*>& selectedItems)
    : m_restoreRoot(restoreRoot)
    , m_selectedItems(selectedItems)
{
    registerRestoreItemMetaTypes();
}

void ResExpandSelectedFilesUnit::process()
{
    m_expandedRoot = RestoreItemDataSPtr::create();
    for (const RestoreItemData* item : qAsConst(m_selectedItems)) {
        if (!isRunning())
            break;
        if (!item)
            continue;
        if (!(item->isFolder() && expandFolder(item)))
            addItemCopy(item);
    }
    if (isRunning())
        emit done(m_expandedRoot);
}

bool ResExpandSelectedFilesUnit::expandFolder(const RestoreItemData* folder)
{
    if (folder->childCount() == 0)
        return false;
    bool changed = false;
    QList<const RestoreItemData*> collected;
    for (const RestoreItemData* child : folder->getChildren()) {
        if (!isRunning())
            return false;
        if (!child->isFolder()) {
            collected.append(child);
            if (child->getShownDate() != child->getDate())
                changed = true;
        } else if (expandFolder(child)) {
            changed = true;
        } else {
            collected.append(child);
        }
    }
    if (!changed)
        return false;
    for (const RestoreItemData* item : qAsConst(collected))
        addItemCopy(item);
    return true;
}

void ResExpandSelectedFilesUnit::addItemCopy(const RestoreItemData* item)
{
    RestoreItemData* copy = item->clone();
    copy->setContentState(RestoreItemData::ContentNotLoaded);
    m_expandedRoot->insertChild(0, copy);
}
