/*
 * Keeps a minimal cover of the checked part of a tree, held twice: m_selectedSet answers
 * membership questions and m_items gives the row order. Adding an item merges it into the highest
 * fully checked folder, and removing one splits a listed folder into the checked pieces that
 * remain. Both must hold the same items once a method ends, and no listed item should lie below
 * another. The methods read check states from the tree, so the tree has to be updated before they
 * are called. contentIsEmpty tells listeners when the list fills or empties.
 */
#include "gui/models/selecteditemsmodel.h"

#include <QFileInfo>

#include <algorithm>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/fsitemroledata.h"
#include "gui/models/filetabletext.h"
#include "gui/models/modelroles.h"
#include "sorting/fsitemsortcomparator.h"
#include "sorting/sortkeys.h"

namespace {

constexpr uint SelectedColumn = sort_keys::BackupSelectionColumn;

// The context string must match the one in the QT_TRANSLATE_NOOP calls below, because translations
// are looked up by context and text together.
OrvTrString title(const char* text)
{
    return OrvTrString(text, "SelectedItemsModel");
}

} // namespace

SelectedItemsModel::SelectedItemsModel(QObject* parent)
    : OrvBaseModel(parent)
{
    addColumn(SelectedColumn, title(QT_TRANSLATE_NOOP("SelectedItemsModel", "Files You Have Selected")),
              GuiUtils::scaled(340), true, true);
    addColumn(sort_keys::SizeColumn, title(QT_TRANSLATE_NOOP("SelectedItemsModel", "Size")), GuiUtils::scaled(50),
              true, false);
    addColumn(sort_keys::DateModifiedColumn, title(QT_TRANSLATE_NOOP("SelectedItemsModel", "Date Modified")),
              GuiUtils::scaled(150), true, false);
    addColumn(sort_keys::FilePathColumn, title(QT_TRANSLATE_NOOP("SelectedItemsModel", "Path")),
              GuiUtils::scaled(340), true, false);
    m_headerHeight = GuiUtils::scaled(27);
}

int SelectedItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant SelectedItemsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The column id depends on the column alone, so it is answered from the header before any item
    // is looked up.
    if (role == FileItemRole::ColumnIdRole)
        return headerData(index.column(), Qt::Horizontal, model_roles::ColumnIdRole);
    const OrvFsItem* item = m_items.value(index.row(), nullptr);
    if (!item)
        return QVariant();
    switch (role) {
    case FileItemRole::DateModifiedRole:
        return file_table_text::dateText(item->getModificationTime());
    case FileItemRole::ParentPathRole:
        return item->getParentPath();
    default:
        return fs_item_role_data::commonData(item, role);
    }
}

void SelectedItemsModel::addItem(OrvFsItem* item)
{
    if (!item)
        return;
    // Listed already, itself or through a folder: the set stays as it is. Without this a
    // selection fed item by item walked the whole tree below the top item for every item.
    for (const OrvFsItem* p = item; p; p = p->getParent()) {
        if (m_selectedSet.contains(const_cast<OrvFsItem*>(p)))
            return;
    }
    // Sent before the rows change, and only on the step from empty to filled.
    if (m_items.isEmpty())
        emit contentIsEmpty(false);
    beginResetModel();
    OrvFsItem* parent = item->getParent();
    // The parent can stand in for its content only if it is not the root and every child is
    // checked.
    const bool parentFull = parent && parent->getParent()
                            && std::all_of(parent->getChildren().cbegin(), parent->getChildren().cend(),
                                           [](const OrvFsItem* c) { return c->getCheckState() == Qt::Checked; });
    if (parentFull) {
        climb(parent);
    } else {
        // Items below a newly checked folder would otherwise be listed twice, once themselves and
        // once through the folder.
        removeListedDescendants(item);
        m_selectedSet.insert(item);
    }
    // Rebuilding takes the rows in the set's order, so an earlier sort no longer holds and the
    // sorting is reset with it.
    rowsFromSet();
    resetSorting();
    endResetModel();
}

// Finds the listed entry that covers the item, then replaces it with what is still checked below
// it. If folder D is listed with files a, b and c, and b has been unchecked, D is the entry found:
// a and c are appended as rows and D is taken out.
void SelectedItemsModel::removeItem(OrvFsItem* item)
{
    if (!item)
        return;
    OrvFsItem* x = item;
    for (OrvFsItem* p = item; p; p = p->getParent()) {
        if (m_selectedSet.contains(p)) {
            x = p;
            break;
        }
    }
    beginResetModel();
    // Unlisted itself (the computer, a partly checked folder): what it held was listed below it.
    if (x == item && !m_selectedSet.contains(item)) {
        removeListedDescendants(item);
        // The rows keep their order.
        for (int i = m_items.size() - 1; i >= 0; --i) {
            if (!m_selectedSet.contains(m_items.at(i)))
                m_items.removeAt(i);
        }
    }
    if (x->isFolder()) {
        // The checked content of the folder takes its place.
        OrvFsItemList stack;
        // Children are pushed last to first, so the stack hands them out in their tree order.
        for (int i = x->childCount() - 1; i >= 0; --i)
            stack.append(x->child(i));
        while (!stack.isEmpty()) {
            OrvFsItem* current = stack.takeLast();
            // A checked folder is taken whole and not entered, a partly checked one is opened, and
            // an unchecked one is dropped with all it holds.
            if (current->getCheckState() == Qt::Checked) {
                if (!m_selectedSet.contains(current)) {
                    m_selectedSet.insert(current);
                    m_items.append(current);
                }
            } else if (current->getCheckState() == Qt::PartiallyChecked) {
                for (int i = current->childCount() - 1; i >= 0; --i)
                    stack.append(current->child(i));
            }
        }
    }
    if (m_selectedSet.remove(x))
        m_items.removeOne(x);
    endResetModel();
    if (m_items.isEmpty())
        emit contentIsEmpty(true);
}

OrvFsItem* SelectedItemsModel::removeRow(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    OrvFsItem* item = m_items.value(index.row(), nullptr);
    if (!item)
        return nullptr;
    // The tree is changed first because removeItem decides from the check states which content
    // stays listed.
    item->setCheckState(Qt::Unchecked);
    item->updateParentsCheckState();
    removeItem(item);
    return item;
}

// Must run while the items still exist with their parent links, since both are read here. Entries
// must not be null.
void SelectedItemsModel::removeItems(const OrvFsItemList& items)
{
    beginResetModel();
    for (OrvFsItem* item : items) {
        removeListedDescendants(item);
        m_selectedSet.remove(item);
        // With the item gone from the set, a parent that counts as fully checked may now take the
        // place of its remaining content.
        if (OrvFsItem* parent = item->getParent())
            climb(parent);
    }
    rowsFromSet();
    endResetModel();
    if (m_items.isEmpty())
        emit contentIsEmpty(true);
}

void SelectedItemsModel::setItems(const OrvFsItemSet& items)
{
    beginResetModel();
    // The set is taken as given: a folder and something below it would both become rows, so the
    // caller passes top-most items only.
    m_selectedSet = items;
    rowsFromSet();
    resetSorting();
    endResetModel();
    emit contentIsEmpty(m_items.isEmpty());
}

void SelectedItemsModel::refreshItemsInfo()
{
    // A copy of the rows that grows while it is walked, which is why the loop uses an index and
    // rereads the size. Folders add their children, and only files are read from disk.
    OrvFsItemList queue = m_items;
    for (int next = 0; next < queue.size(); ++next) {
        OrvFsItem* item = queue.at(next);
        if (item->isFolder()) {
            queue += item->getChildren();
            continue;
        }
        const QFileInfo info(item->getPath());
        item->setSize(static_cast<quint64>(info.size()));
        // Times before 1970 are negative and would wrap to huge values in the unsigned field, so
        // they are stored as 0.
        item->setModificationTime(static_cast<quint64>(qMax<qint64>(0, info.lastModified().toSecsSinceEpoch())));
        item->setCreationTime(static_cast<quint64>(qMax<qint64>(0, info.birthTime().toSecsSinceEpoch())));
    }
    // Every cell may have changed; a range of invalid indexes would break the model contract.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, 0), index(m_items.size() - 1, columnCount() - 1));
}

void SelectedItemsModel::reset()
{
    beginResetModel();
    m_items.clear();
    m_selectedSet.clear();
    resetSorting();
    endResetModel();
    emit contentIsEmpty(true);
}

void SelectedItemsModel::clear()
{
    // Has to come before reset(), which forgets which items were listed.
    for (OrvFsItem* item : qAsConst(m_items)) {
        item->setCheckState(Qt::Unchecked);
        item->updateParentsCheckState();
    }
    reset();
}

void SelectedItemsModel::sortItems()
{
    if (sortColumnId() == HeaderColumnList::NoSortColumn)
        return;
    beginResetModel();
    // Stable, so rows that compare equal keep their previous order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     FsItemSortComparator(isAscending(), static_cast<int>(sortColumnId())));
    endResetModel();
}

// Changes the set only; the caller must bring m_items in line afterwards. The item itself stays if
// listed.
void SelectedItemsModel::removeListedDescendants(const OrvFsItem* item)
{
    if (m_selectedSet.isEmpty() || !item->isFolder())
        return;
    OrvFsItemList stack = item->getChildren();
    while (!stack.isEmpty()) {
        OrvFsItem* child = stack.takeLast();
        // Nothing is listed below a listed item, so its subtree needs no visit.
        if (m_selectedSet.remove(child))
            continue;
        if (child->isFolder())
            stack += child->getChildren();
    }
}

// Suppose c was the last unchecked file in A/B. B joins and displaces its listed files, then A
// joins if it is checked too and displaces B, leaving A alone. The climb ends at the first folder
// that is not fully checked or is already listed.
void SelectedItemsModel::climb(OrvFsItem* folder)
{
    // The root item has no parent and never joins.
    while (folder && folder->getParent() && folder->getCheckState() == Qt::Checked
           && !m_selectedSet.contains(folder)) {
        removeListedDescendants(folder);
        m_selectedSet.insert(folder);
        folder = folder->getParent();
    }
}

void SelectedItemsModel::rowsFromSet()
{
    m_items = m_selectedSet.values();
}
