/*
 * Keeps a model's column records and its one sort state. Changes of the sort column go through
 * dropSortFlag(), which finds the old record by the stored id, so it has to run before that id is
 * overwritten.
 */
#include "gui/models/headercolumnlist.h"

#include <QSize>

void HeaderColumnList::add(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn)
{
    if (sortColumn) {
        dropSortFlag();
        m_sortColumnId = id;
    }
    m_columns.append(new HeaderColumn(id, title, width, sortable, sortColumn));
}

void HeaderColumnList::clear()
{
    // Pointers handed out earlier by at() and columns() dangle after this.
    qDeleteAll(m_columns);
    m_columns.clear();
}

int HeaderColumnList::indexOf(uint id) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i)->id == id)
            return i;
    }
    return -1;
}

void HeaderColumnList::retranslate()
{
    for (HeaderColumn* column : qAsConst(m_columns))
        column->retranslate();
}

void HeaderColumnList::resetSorting()
{
    if (m_sortColumnId == NoSortColumn)
        return;
    dropSortFlag();
    m_sortColumnId = NoSortColumn;
    m_ascending = true;
}

void HeaderColumnList::sortBy(HeaderColumn* column, bool ascending)
{
    // The old flag goes first: when the same column is sorted again, the other order would clear
    // the flag just set.
    dropSortFlag();
    column->sortColumn = true;
    m_sortColumnId = column->id;
    m_ascending = ascending;
}

QVariant HeaderColumnList::headerValue(const HeaderColumn* column, int role, int headerHeight) const
{
    switch (role) {
    case Qt::DisplayRole: return column->translatedTitle;
    case Qt::SizeHintRole: return QSize(column->width, headerHeight);
    case model_roles::ColumnIdRole: return static_cast<int>(column->id);
    case model_roles::SortableRole: return column->sortable;
    case model_roles::SortColumnRole: return column->sortColumn;
    // The direction belongs to the list, so every section reports the same one, whether or not it
    // is the sort column.
    case model_roles::AscendingRole: return m_ascending;
    default: return QVariant();
    }
}

void HeaderColumnList::dropSortFlag()
{
    // A sort column id no longer in the list leaves every flag alone.
    if (m_sortColumnId == NoSortColumn)
        return;
    if (HeaderColumn* old = at(indexOf(m_sortColumnId)))
        old->sortColumn = false;
}
