/*
 * Answers the item-model calls that flat lists share: header questions go to the column records
 * and the mouse-state role to the per-cell mouse state, while the row count and other roles are
 * left to derived classes. A direction written to a header section is stored and then applied
 * through sortItems(). Cells reported by the mouse state leave through announce() as dataChanged.
 */
#include "gui/models/orvbasemodel.h"

#include "gui/guiutils.h"

OrvBaseModel::OrvBaseModel(QObject* parent) : QAbstractItemModel(parent), m_headerHeight(GuiUtils::scaled(20)) {}

OrvBaseModel::~OrvBaseModel()
{
    clearColumns();
}

void OrvBaseModel::addColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn)
{
    m_columns.add(id, title, width, sortable, sortColumn);
}

void OrvBaseModel::clearColumns()
{
    m_columns.clear();
}

int OrvBaseModel::columnIndex(uint id) const
{
    return m_columns.indexOf(id);
}

void OrvBaseModel::retranslateHeaders()
{
    m_columns.retranslate();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void OrvBaseModel::resetSorting()
{
    m_columns.resetSorting();
}

QModelIndex OrvBaseModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks the derived rowCount() and columnCount(), so a position outside them gives
    // an invalid index. The index carries just row and column; a model with child rows must
    // override this to tell levels apart.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex OrvBaseModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int OrvBaseModel::columnCount(const QModelIndex&) const
{
    return m_columns.count();
}

bool OrvBaseModel::hasChildren(const QModelIndex& parent) const
{
    // An index of another model would be taken for a row of this one, so it is turned away before
    // rowCount() sees it.
    if (parent.isValid() && parent.model() != this)
        return false;
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QVariant OrvBaseModel::data(const QModelIndex& index, int role) const
{
    if (role != model_roles::MouseStateRole)
        return QVariant();
    return m_mouse.read(index);
}

bool OrvBaseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != model_roles::MouseStateRole)
        return true;
    return m_mouse.write(index, value.toInt(), [this](const QModelIndex& cell) { announce(cell); });
}

QVariant OrvBaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // at() gives null for a section out of range, negative ones included, so no range check is
    // needed first.
    const HeaderColumn* column = m_columns.at(section);
    if (orientation != Qt::Horizontal || !column)
        return QVariant();
    return m_columns.headerValue(column, role, m_headerHeight);
}

bool OrvBaseModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    HeaderColumn* column = m_columns.at(section);
    if (orientation != Qt::Horizontal || role != model_roles::AscendingRole || !column)
        return false;
    // sortItems() takes no arguments, so column and direction must already be stored when it runs.
    m_columns.sortBy(column, value.toBool());
    sortItems();
    return true;
}

Qt::ItemFlags OrvBaseModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    // Lets views treat the rows as leaves without asking; a derived model with child rows has to
    // answer without this flag.
    if (index.isValid())
        result |= Qt::ItemNeverHasChildren;
    return result;
}

void OrvBaseModel::sortItems() {}

void OrvBaseModel::resetActiveCells()
{
    m_mouse.reset([this](const QModelIndex& cell) { announce(cell); });
}

void OrvBaseModel::announce(const QModelIndex& cell)
{
    // An empty role list tells views that any role of the cell may have changed.
    emit dataChanged(cell, cell, {});
}
