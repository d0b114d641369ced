#include "gui/models/backuptablemodel.h"

#include <QDateTime>

#include "filesystem/orvfsitem.h"
#include "gui/guiutils.h"
#include "gui/models/filetabletext.h"
#include "sorting/fsitemsortcomparator.h"
#include "sorting/sortkeys.h"

BackupTableModel::BackupTableModel(QObject* parent) : OrvSortableProxyTableModel(parent)
{
    addColumn(sort_keys::NameColumn, OrvTrString("Name", "BackupTableModel"), 290, true, true);
    addColumn(sort_keys::TypeColumn, OrvTrString("Type", "BackupTableModel"), 50, true, false);
    addColumn(sort_keys::SizeColumn, OrvTrString("Size", "BackupTableModel"), 50, true, false);
    addColumn(sort_keys::FilePathColumn, OrvTrString("File Path", "BackupTableModel"), 170, true, false);
    addColumn(sort_keys::DateModifiedColumn, OrvTrString("Date Modified", "BackupTableModel"), 150, true, false);
    m_headerHeight = GuiUtils::scaled(27);
}

QVariant BackupTableModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && (role == DateTextRole || role == PathRole)) {
        const OrvFsItem* item = linkedOrOwn<OrvFsItem>(sourceItem(index));
        if (!item)
            return QVariant();
        if (role == PathRole)
            return item->getPath();
        return file_table_text::dateText(item->getModificationTime());
    }
    return OrvSortableProxyTableModel::data(index, role);
}

bool BackupTableModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const OrvFsItem* a = linkedOrOwn<OrvFsItem>(left.internalPointer());
    const OrvFsItem* b = linkedOrOwn<OrvFsItem>(right.internalPointer());
    if (!a || !b)
        return false;
    return FsItemSortComparator(true, static_cast<int>(sortColumnId()))(a, b);
}
