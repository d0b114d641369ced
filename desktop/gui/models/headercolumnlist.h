#pragma once

#include <QList>
#include <QVariant>

#include "gui/models/headercolumn.h"

// The owned column records of a model with its sort state (sort column id and direction), and
// the header values every such model answers. At most one record carries the sort flag.
class HeaderColumnList
{
public:
    static constexpr uint NoSortColumn = 0xFFFFFFFF;

    HeaderColumnList() = default;
    ~HeaderColumnList() { clear(); }
    HeaderColumnList(const HeaderColumnList&) = delete;
    HeaderColumnList& operator=(const HeaderColumnList&) = delete;

    // With sortColumn set, the flag moves to the new record; the direction stays.
    void add(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn);
    // The sort column id stays.
    void clear();
    int count() const { return m_columns.size(); }
    const QList<HeaderColumn*>& columns() const { return m_columns; }
    HeaderColumn* at(int position) const { return m_columns.value(position, nullptr); }
    // -1 when no record has the id.
    int indexOf(uint id) const;
    void retranslate();
    // Nothing without a sort column; else none, ascending.
    void resetSorting();
    // The column becomes the sort column in that direction.
    void sortBy(HeaderColumn* column, bool ascending);

    bool ascending() const { return m_ascending; }
    uint sortColumnId() const { return m_sortColumnId; }

    // Title, size hint (width, header height), id, sortable, sort column, direction; invalid
    // for any other role.
    QVariant headerValue(const HeaderColumn* column, int role, int headerHeight) const;

private:
    void dropSortFlag();

    bool m_ascending = true;
    uint m_sortColumnId = NoSortColumn;
    QList<HeaderColumn*> m_columns;
};
