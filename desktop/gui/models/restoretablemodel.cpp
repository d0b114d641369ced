/*
 * Sets up the restore table's columns and answers the path and version-date roles itself, leaving
 * other roles to the base table. data() and lessThan() both reach the item through linkedOrOwn(),
 * so for these roles a row is sorted by the same item it shows.
 */
#include "gui/models/restoretablemodel.h"

#include "gui/guiutils.h"
#include "gui/models/filetabletext.h"
#include "gui/orvdeskcore.h"
#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"
#include "sorting/filelistsortcomparator.h"
#include "sorting/sortkeys.h"

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged. The context given
// here has to equal the one in the macro, or the lookup would miss the translation.
OrvTrString title(const char* text)
{
    return OrvTrString(text, "RestoreTableModel");
}

} // namespace

RestoreTableModel::RestoreTableModel(QObject* parent) : OrvSortableProxyTableModel(parent)
{
    addColumn(sort_keys::NameColumn, title(QT_TRANSLATE_NOOP("RestoreTableModel", "Name")), 290, true, true);
    addColumn(sort_keys::TypeColumn, title(QT_TRANSLATE_NOOP("RestoreTableModel", "Type")), 50, true, false);
    addColumn(sort_keys::SizeColumn, title(QT_TRANSLATE_NOOP("RestoreTableModel", "Size")), 50, true, false);
    addColumn(sort_keys::FilePathColumn, title(QT_TRANSLATE_NOOP("RestoreTableModel", "File Path")), 170, true, false);
    addColumn(sort_keys::FileVersionsColumn, title(QT_TRANSLATE_NOOP("RestoreTableModel", "File Versions")), 150, true, false);
    m_headerHeight = GuiUtils::scaled(27);
}

QVariant RestoreTableModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && (role == file_table_roles::PathRole || role == file_table_roles::VersionDateRole)) {
        const RestoreItemData* row = static_cast<const RestoreItemData*>(sourceItem(index));
        // Path and date come from this item, while the folder test below asks the row's own node.
        const RestoreItemData* item = linkedOrOwn<RestoreItemData>(row);
        if (!item)
            return QVariant();
        // The version a restore of the file fetches: the one chosen in its versions pop-up, else
        // the newest.
        if (role == file_table_roles::VersionDateRole)
            return row->isFolder() ? QVariant() : QVariant(file_table_text::dateText(item->getShownDate()));
        // Shown only: the path is never opened or written from here.
        QString path = item->getPath();
        // Changes the local copy in place, so the item keeps its path as stored; without a tag
        // manager that stored form is what gets shown.
        if (const TagManager* tags = OrvDeskCore::instance()->getTagManager())
            tags->expandToPath(path);
        return path;
    }
    return OrvSortableProxyTableModel::data(index, role);
}

bool RestoreTableModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const RestoreItemData* a = linkedOrOwn<RestoreItemData>(left.internalPointer());
    const RestoreItemData* b = linkedOrOwn<RestoreItemData>(right.internalPointer());
    // A missing item is less than nothing and nothing is less than it, so such a pair counts as
    // equal in both directions.
    if (!a || !b)
        return false;
    return FileListSortComparator(true, static_cast<int>(sortColumnId()))(a, b);
}
