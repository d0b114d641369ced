#pragma once

#include <QAbstractItemModel>

#include "gui/models/cellmousestate.h"
#include "gui/models/headercolumnlist.h"

// Base of the flat list and table models: header column records with translated titles, the
// sort state the header view changes (derived models sort in sortItems()), and the per-cell
// mouse state that delegates write and read through the mouse-state role.
class OrvBaseModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OrvBaseModel(QObject* parent = nullptr);
    ~OrvBaseModel() override;

    // For the derived constructors, in section order; with sortColumn set the sort flag moves
    // to the new column and the direction stays.
    void addColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn);
    void clearColumns();
    int columnIndex(uint id) const;
    // Emits headerDataChanged over all sections (0 to -1 without columns).
    void retranslateHeaders();
    // Neither sorts nor emits.
    void resetSorting();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // Only the mouse-state role; derived models answer their own roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The mouse-state role takes 0, 1 and 2; any other role is accepted and changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only the direction role on a horizontal section: that section becomes the sort column.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-sorts the rows by the stored sort column and direction; the base has no rows to sort.
    virtual void sortItems();

    bool isAscending() const { return m_columns.ascending(); }
    uint sortColumnId() const { return m_columns.sortColumnId(); }
    // The cell in which the left button went down (invalid when none): check toggles act on it only.
    QModelIndex pressedIndex() const { return m_mouse.pressed(); }

public slots:
    // The view's mouse left it: nothing is hovered or pressed any more.
    void resetActiveCells();

protected:
    int m_headerHeight;

private:
    void announce(const QModelIndex& cell);

    HeaderColumnList m_columns;
    CellMouseState m_mouse;
};
