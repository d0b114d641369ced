#pragma once

#include <QSortFilterProxyModel>

#include "gui/models/cellmousestate.h"
#include "gui/models/headercolumnlist.h"

// Turns a one-column source tree into a table: every visible column record is one column and
// every cell of a row stands for the row's single source item (carried as the source index's
// internal pointer). Answers the header view (titles, widths, sort state), keeps a pressed and a
// hovered row, and sorts only when the header asks (dynamic sorting is off). Derived models
// compute the cells the source does not offer and compare rows in lessThan().
class OrvSortableProxyTableModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OrvSortableProxyTableModel(QObject* parent = nullptr);
    ~OrvSortableProxyTableModel() override;

    // With sortColumn set the sort flag moves to the new column. No signal.
    void addColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn);
    // A real change re-lays the table out and emits headerDataChanged over all visible sections;
    // an unknown id or an unchanged flag does nothing.
    void setColumnVisible(uint id, bool visible);
    void retranslateHeaders();
    void resetSorting();
    int columnIndex(uint id) const;
    bool isAscending() const { return m_columns.ascending(); }
    uint sortColumnId() const { return m_columns.sortColumnId(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // Every cell maps to the row's one source index, so the proxy's own bookkeeping (persistent
    // cells across a sort) keeps the row of a cell in any column.
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex buddy(const QModelIndex& index) const override;
    // Children hang under column 0 only, as in every Qt tree.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Written for the row (its column 0): the mouse state here, any other role to the source.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only the direction role on a visible horizontal section: it becomes the sort column and
    // the rows are sorted in that direction.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

public slots:
    void resetActiveCells();

protected:
    // The row's column-0 index, which every cell of the row reads.
    QModelIndex rowIndex(const QModelIndex& index) const;
    // The source item behind a cell of this model.
    void* sourceItem(const QModelIndex& index) const;
    // Null for a section that is not a visible column.
    const HeaderColumn* visibleColumn(int section) const;

    int m_headerHeight;

private:
    HeaderColumn* visibleRecord(int section) const;
    void announce(const QModelIndex& cell);

    HeaderColumnList m_columns;
    CellMouseState m_mouse;
};

// The item behind a source index, or the item's linked copy when it has one.
template <typename Item>
const Item* linkedOrOwn(const void* pointer)
{
    const Item* item = static_cast<const Item*>(pointer);
    if (item && item->getLinkedCopy())
        return item->getLinkedCopy();
    return item;
}
