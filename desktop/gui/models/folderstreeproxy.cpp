#include "gui/models/folderstreeproxy.h"

#include "filesystem/orvfsitem.h"

FoldersTreeProxy::FoldersTreeProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool FoldersTreeProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!sourceModel())
        return false;
    // The source lists the parent on demand; a row whose index it cannot give yet is left out.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto* item = static_cast<const OrvFsItem*>(index.internalPointer());
    return index.isValid() && item && item->isFolder();
}
