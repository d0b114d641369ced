/*
 * Lets a source row through only when its item is a folder; the source's indexes must carry a
 * RestoreItemData as their internal pointer, and without a source model nothing passes.
 */
#include "gui/models/restore/restoretreeproxy.h"

#include "selection/restoreitemdata.h"

RestoreTreeProxy::RestoreTreeProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool RestoreTreeProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel() ? sourceModel()->index(sourceRow, 0, sourceParent) : QModelIndex();
    const auto* item = index.isValid() ? static_cast<const RestoreItemData*>(index.internalPointer()) : nullptr;
    return item && item->isFolder();
}
