/*
 * Keeps a flat table of the restore tree items chosen by the user, where one row for a folder
 * stands for everything below it. Adding an item may fold siblings into their parent's row, and
 * removing one may split a folder's row into the parts still checked. Both decisions read check
 * states from the tree, so callers change those states before calling in. The rows are plain
 * pointers into that tree, so the list has to be emptied before the tree's items are destroyed.
 */
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"

#include <QSet>

#include <algorithm>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/filetabletext.h"
#include "selection/restoreitemdata.h"
#include "sorting/filelistsortcomparator.h"
#include "sorting/sortkeys.h"

namespace {

// P's files not yet in the tree do not keep P from standing for its content.
bool unlistedFilesCount(const RestoreItemData* p)
{
    // False only for a folder whose content is not loaded, that has files of its own, and whose
    // check state does not cover those files; addItem then lists the single item instead of the
    // folder.
    return p->getContentState() == RestoreItemData::ContentLoaded || p->getOwnFileCount() == 0
        || p->getCheckState() == Qt::Checked || (p->getCheckState() == Qt::PartiallyChecked && p->isOwnSelected());
}

bool allChildrenChecked(const RestoreItemData* p)
{
    for (const RestoreItemData* child : p->getChildren()) {
        if (child->getCheckState() != Qt::Checked)
            return false;
    }
    return true;
}

} // namespace

SelectedFilesRestoreModel::SelectedFilesRestoreModel(QObject* parent)
    : OrvBaseModel(parent)
{
    addColumn(sort_keys::RestoreSelectionColumn,
              OrvTrString(QT_TRANSLATE_NOOP("SelectedFilesRestoreModel", "Files You Have Selected"),
                          "SelectedFilesRestoreModel"),
              340, true, true);
    addColumn(sort_keys::SizeColumn,
              OrvTrString(QT_TRANSLATE_NOOP("SelectedFilesRestoreModel", "Size"), "SelectedFilesRestoreModel"), 250,
              true, false);
    addColumn(sort_keys::FileVersionsColumn,
              OrvTrString(QT_TRANSLATE_NOOP("SelectedFilesRestoreModel", "Select File Version"),
                          "SelectedFilesRestoreModel"),
              300, true, false);
    m_headerHeight = GuiUtils::scaled(27);
}

void SelectedFilesRestoreModel::addItem(RestoreItemData* item)
{
    if (!item)
        return;
    beginResetModel();
    if (m_items.isEmpty())
        emit contentIsEmpty(false);
    // When the last unchecked sibling gets checked, the parent replaces its children: with a.txt
    // and b.txt listed, adding c.txt leaves just their folder. The climb goes on while the next
    // ancestor is Checked, and stops below the root, which has no parent and is not listed here.
    RestoreItemData* p = item->getParent();
    if (p && p->getParent() && unlistedFilesCount(p) && allChildrenChecked(p)) {
        for (RestoreItemData* a = p; a; a = a->getParent()) {
            removeDescendants(a);
            list(a);
            RestoreItemData* next = a->getParent();
            if (!next || !next->getParent() || next->getCheckState() != Qt::Checked)
                break;
        }
    } else {
        removeDescendants(item);
        list(item);
    }
    sortList();
    endResetModel();
}

void SelectedFilesRestoreModel::removeItem(RestoreItemData* item)
{
    if (!item)
        return;
    beginResetModel();
    // The row that covers the item may be an ancestor's, so the nearest listed one is split;
    // without one, the item itself is the anchor.
    RestoreItemData* anchor = item;
    for (RestoreItemData* n = item; n; n = n->getParent()) {
        if (m_items.contains(n)) {
            anchor = n;
            break;
        }
    }
    removeDescendants(anchor);
    // Lists the topmost checked items below the anchor. If folder D with a, b and c is listed and
    // b was unchecked, D's row gives way to a and c. A checked folder is not descended into, as
    // its row covers its content. Children are pushed in reverse so that they are popped in tree
    // order.
    QList<RestoreItemData*> stack;
    const QList<RestoreItemData*>& top = anchor->getChildren();
    for (auto it = top.crbegin(); it != top.crend(); ++it)
        stack.append(*it);
    while (!stack.isEmpty()) {
        RestoreItemData* child = stack.takeLast();
        if (child->getCheckState() == Qt::Checked) {
            m_items.append(child);
        } else if (child->isFolder()) {
            const QList<RestoreItemData*>& below = child->getChildren();
            for (auto it = below.crbegin(); it != below.crend(); ++it)
                stack.append(*it);
        }
    }
    m_items.removeAll(anchor);
    if (m_items.isEmpty())
        emit contentIsEmpty(true);
    endResetModel();
}

void SelectedFilesRestoreModel::removeAt(int row)
{
    RestoreItemData* item = m_items.value(row, nullptr);
    if (!item)
        return;
    // Unchecking has to come first, because removeItem lists again whatever it still finds
    // Checked.
    item->setCheckState(Qt::Unchecked);
    item->updateParentsCheckState();
    removeItem(item);
}

void SelectedFilesRestoreModel::clear()
{
    // Leaves the check states in the tree as they are and does not dereference the items, unlike
    // uncheckAndClear, which needs them alive.
    emptyList();
}

void SelectedFilesRestoreModel::uncheckAndClear()
{
    for (RestoreItemData* item : qAsConst(m_items)) {
        item->setCheckState(Qt::Unchecked);
        item->updateParentsCheckState();
    }
    emptyList();
}

void SelectedFilesRestoreModel::emptyList()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit contentIsEmpty(true);
}

QList<RestoreItemData*> SelectedFilesRestoreModel::getItemsCopy() const
{
    QList<RestoreItemData*> copies;
    copies.reserve(m_items.size());
    for (const RestoreItemData* item : m_items)
        copies.append(item->clone());
    return copies;
}

// Drops the rows below the item but not the item's own row. Callers must have a model reset open,
// since no row signals are sent here; the same holds for list and sortList.
void SelectedFilesRestoreModel::removeDescendants(const RestoreItemData* item)
{
    QSet<const RestoreItemData*> below;
    QList<const RestoreItemData*> folders{item};
    while (!folders.isEmpty()) {
        for (const RestoreItemData* child : folders.takeLast()->getChildren()) {
            below.insert(child);
            if (child->isFolder())
                folders.append(child);
        }
    }
    if (below.isEmpty())
        return;
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [&below](const RestoreItemData* n) { return below.contains(n); }),
                  m_items.end());
}

void SelectedFilesRestoreModel::list(RestoreItemData* item)
{
    if (!m_items.contains(item))
        m_items.append(item);
}

void SelectedFilesRestoreModel::sortList()
{
    // Without a sort column the rows stay in the order they were added.
    if (sortColumnId() != HeaderColumnList::NoSortColumn)
        std::sort(m_items.begin(), m_items.end(), FileListSortComparator(isAscending(), int(sortColumnId())));
}

void SelectedFilesRestoreModel::sortItems()
{
    beginResetModel();
    sortList();
    endResetModel();
}

int SelectedFilesRestoreModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QModelIndex SelectedFilesRestoreModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex rejects a valid parent, because rowCount is 0 there, and rows out of range, so at()
    // stays within bounds.
    return hasIndex(row, column, parent) ? createIndex(row, column, m_items.at(row)) : QModelIndex();
}

QVariant SelectedFilesRestoreModel::data(const QModelIndex& index, int role) const
{
    const RestoreItemData* item = index.isValid() ? m_items.value(index.row(), nullptr) : nullptr;
    if (!item)
        return QVariant();
    switch (role) {
    case FileItemRole::ColumnIdRole:
        return headerData(index.column(), Qt::Horizontal, FileItemRole::ColumnIdRole);
    case FileItemRole::NameRole:
        return item->getShownName();
    case FileItemRole::IconRole:
        return item->getIcon();
    case FileItemRole::IsFolderRole:
        return item->isFolder();
    case FileItemRole::SizeRole:
        return QVariant::fromValue<quint64>(item->getSize());
    case FileItemRole::HasVersionsRole:
        return item->hasSeveralVersions();
    case FileItemRole::VersionDateRole:
        // The version a restore of this file fetches.
        return item->isFolder() ? QVariant() : QVariant(file_table_text::dateText(item->getShownDate()));
    default:
        return QVariant();
    }
}
