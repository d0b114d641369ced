/*
 * Spreads each row of a one-column source over the visible header columns. Cells beyond column 0
 * are made in index() and carry the row's own internal pointer; rowIndex() leads them back to
 * column 0 before data, flags or mapping reach the base class, which knows just that one column.
 * Sections count visible records only, so visibleRecord() finds the record for a section. A
 * direction written to a section is stored as the sort state first and then sorted by.
 */
#include "gui/models/orvsortableproxytablemodel.h"

#include "gui/guiutils.h"

OrvSortableProxyTableModel::OrvSortableProxyTableModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_headerHeight(GuiUtils::scaled(20))
{
    // Sorting in setHeaderData() relies on this as well: it always names column 0, and with
    // dynamic sorting on, Qt skips a sort() whose column and order are unchanged, so moving to
    // another column in the same direction would leave the rows as they were.
    setDynamicSortFilter(false);
}

OrvSortableProxyTableModel::~OrvSortableProxyTableModel() = default;

void OrvSortableProxyTableModel::addColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn)
{
    m_columns.add(id, title, width, sortable, sortColumn);
}

void OrvSortableProxyTableModel::setColumnVisible(uint id, bool visible)
{
    // An unknown id gives position -1, for which at() returns null.
    HeaderColumn* column = m_columns.at(m_columns.indexOf(id));
    if (!column || column->visible == visible)
        return;
    // The column count changes: views re-read it on a layout change (headerDataChanged alone
    // would leave them with the old sections).
    emit layoutAboutToBeChanged();
    column->visible = visible;
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void OrvSortableProxyTableModel::retranslateHeaders()
{
    m_columns.retranslate();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void OrvSortableProxyTableModel::resetSorting()
{
    m_columns.resetSorting();
}

int OrvSortableProxyTableModel::columnIndex(uint id) const
{
    return m_columns.indexOf(id);
}

QModelIndex OrvSortableProxyTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // Column 0 alone may be a parent here, in step with rowCount() and hasChildren().
    if (column < 0 || column >= columnCount() || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const QModelIndex first = QSortFilterProxyModel::index(row, 0, parent);
    if (!first.isValid())
        return QModelIndex();
    // The base class refuses columns the source does not have, so the cell is built here. It needs
    // the pointer of the row's first cell, because the base class finds the row's parent and
    // source through it.
    return column == 0 ? first : createIndex(row, column, first.internalPointer());
}

QModelIndex OrvSortableProxyTableModel::mapToSource(const QModelIndex& proxyIndex) const
{
    return QSortFilterProxyModel::mapToSource(rowIndex(proxyIndex));
}

QModelIndex OrvSortableProxyTableModel::sibling(int row, int column, const QModelIndex& index) const
{
    // Goes through this class's index(), so cells in the added columns are found too.
    return index.isValid() ? this->index(row, column, index.parent()) : QModelIndex();
}

QModelIndex OrvSortableProxyTableModel::buddy(const QModelIndex& index) const
{
    return index;
}

int OrvSortableProxyTableModel::rowCount(const QModelIndex& parent) const
{
    // mapToSource() leads every cell to its row's item, so without this check the same children
    // would hang under each column.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return QSortFilterProxyModel::rowCount(parent);
}

bool OrvSortableProxyTableModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return false;
    return QSortFilterProxyModel::hasChildren(parent);
}

// The parent is ignored: all levels of the tree have the same columns.
int OrvSortableProxyTableModel::columnCount(const QModelIndex&) const
{
    int visible = 0;
    for (const HeaderColumn* column : m_columns.columns())
        visible += column->visible ? 1 : 0;
    return visible;
}

Qt::ItemFlags OrvSortableProxyTableModel::flags(const QModelIndex& index) const
{
    return QSortFilterProxyModel::flags(rowIndex(index));
}

QVariant OrvSortableProxyTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered from the cell's own column, before rowIndex() replaces it with column 0.
    if (role == model_roles::ColumnIdRole) {
        const HeaderColumn* column = visibleColumn(index.column());
        return column ? QVariant(static_cast<int>(column->id)) : QVariant();
    }
    // The state is kept for the column-0 index, so all cells of a row read the same hovered or
    // pressed state.
    if (role == model_roles::MouseStateRole)
        return m_mouse.read(rowIndex(index));
    return QSortFilterProxyModel::data(rowIndex(index), role);
}

bool OrvSortableProxyTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex row = rowIndex(index);
    if (role != model_roles::MouseStateRole)
        return QSortFilterProxyModel::setData(row, value, role);
    return m_mouse.write(row, value.toInt(), [this](const QModelIndex& cell) { announce(cell); });
}

QVariant OrvSortableProxyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const HeaderColumn* column = visibleColumn(section);
    if (!column)
        return QVariant();
    const QVariant value = m_columns.headerValue(column, role, m_headerHeight);
    // Only a role the records do not answer falls through; an empty title is still a valid value
    // and stays.
    return value.isValid() ? value : QSortFilterProxyModel::headerData(section, orientation, role);
}

bool OrvSortableProxyTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                               int role)
{
    HeaderColumn* column = visibleRecord(section);
    if (orientation != Qt::Horizontal || role != model_roles::AscendingRole || !column)
        return false;
    m_columns.sortBy(column, value.toBool());
    // Column 0 is the only one the source has. The column really sorted by is in the sort state,
    // which must be stored before this call so that lessThan() can read it through sortColumnId().
    sort(0, m_columns.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    return true;
}

void OrvSortableProxyTableModel::resetActiveCells()
{
    m_mouse.reset([this](const QModelIndex& cell) { announce(cell); });
}

QModelIndex OrvSortableProxyTableModel::rowIndex(const QModelIndex& index) const
{
    // Invalid indexes pass through unchanged, so callers need no check of their own.
    if (!index.isValid() || index.column() == 0)
        return index;
    return QSortFilterProxyModel::index(index.row(), 0, index.parent());
}

void* OrvSortableProxyTableModel::sourceItem(const QModelIndex& index) const
{
    // Null for an invalid index. The pointer is untyped: a derived model must cast it to the type
    // its source stores in its indexes.
    return mapToSource(index).internalPointer();
}

const HeaderColumn* OrvSortableProxyTableModel::visibleColumn(int section) const
{
    return visibleRecord(section);
}

HeaderColumn* OrvSortableProxyTableModel::visibleRecord(int section) const
{
    if (section < 0)
        return nullptr;
    for (HeaderColumn* column : m_columns.columns()) {
        // Hidden records do not use up a section. With ids 0, 1 and 4 and id 1 hidden, section 1
        // drops to 0 at the first record, skips the second and matches id 4.
        if (column->visible && section-- == 0)
            return column;
    }
    return nullptr;
}

void OrvSortableProxyTableModel::announce(const QModelIndex& cell)
{
    emit dataChanged(cell, cell, {});
}
