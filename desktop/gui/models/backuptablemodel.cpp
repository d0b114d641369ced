/*
 * Sets up the columns of a sortable table over OrvFsItem rows and answers two extra text roles
 * itself, leaving other roles to the base class. Display and sorting both resolve a row to its
 * item through linkedOrOwn, and the order follows the current sort column.
 */
#include "gui/models/backuptablemodel.h"

#include <QDateTime>

#include "filesystem/orvfsitem.h"
#include "gui/guiutils.h"
#include "gui/models/filetabletext.h"
#include "sorting/fsitemsortcomparator.h"
#include "sorting/sortkeys.h"

namespace {

OrvTrString title(const char* text)
{
    // This context must equal the one in the QT_TRANSLATE_NOOP calls below, which only mark the
    // literals for extraction; with a mismatch the titles would stay untranslated.
    return OrvTrString(text, "BackupTableModel");
}

} // namespace

BackupTableModel::BackupTableModel(QObject* parent) : OrvSortableProxyTableModel(parent)
{
    addColumn(sort_keys::NameColumn, title(QT_TRANSLATE_NOOP("BackupTableModel", "Name")), 290, true, true);
    addColumn(sort_keys::TypeColumn, title(QT_TRANSLATE_NOOP("BackupTableModel", "Type")), 50, true, false);
    addColumn(sort_keys::SizeColumn, title(QT_TRANSLATE_NOOP("BackupTableModel", "Size")), 50, true, false);
    addColumn(sort_keys::FilePathColumn, title(QT_TRANSLATE_NOOP("BackupTableModel", "File Path")), 170, true, false);
    addColumn(sort_keys::DateModifiedColumn, title(QT_TRANSLATE_NOOP("BackupTableModel", "Date Modified")), 150, true, false);
    m_headerHeight = GuiUtils::scaled(27);
}

QVariant BackupTableModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && (role == file_table_roles::DateTextRole || role == file_table_roles::PathRole)) {
        const OrvFsItem* item = linkedOrOwn<OrvFsItem>(sourceItem(index));
        if (!item)
            return QVariant();
        if (role == file_table_roles::PathRole)
            return item->getPath();
        return file_table_text::dateText(item->getModificationTime());
    }
    return OrvSortableProxyTableModel::data(index, role);
}

bool BackupTableModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Read straight from internalPointer(), so the source model must keep item pointers there.
    const OrvFsItem* a = linkedOrOwn<OrvFsItem>(left.internalPointer());
    const OrvFsItem* b = linkedOrOwn<OrvFsItem>(right.internalPointer());
    // With an item missing, both orders give false, so the two rows count as equal.
    if (!a || !b)
        return false;
    return FsItemSortComparator(true, static_cast<int>(sortColumnId()))(a, b);
}
