#pragma once

#include <QList>

#include "gui/models/orvbasemodel.h"

class RestoreItemData;

// The files chosen for restore, in their most compact form: a folder whose whole content is
// checked is one row instead of its files. The rows are restore-tree nodes, not owned: the page
// clears the list before the tree is cleared or reloaded. GUI thread only.
class SelectedFilesRestoreModel : public OrvBaseModel
{
    Q_OBJECT
public:
    explicit SelectedFilesRestoreModel(QObject* parent = nullptr);

    const QList<RestoreItemData*>& items() const { return m_items; }

    // Lists a checked node, or the highest ancestor whose content is then checked throughout.
    void addItem(RestoreItemData* item);
    // Withdraws a node no longer checked throughout: its listed row (or the listed ancestor's)
    // gives way to the still checked nodes below it.
    void removeItem(RestoreItemData* item);
    // Unticks the row's node in the tree and withdraws it; a row outside the list does nothing.
    void removeAt(int row);
    // Empties the list; the tree's check marks stay.
    void clear();
    // Unticks every listed node in the tree, then empties the list.
    void uncheckAndClear();
    // Parentless clones named with their full paths; the caller owns them.
    QList<RestoreItemData*> getItemsCopy() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void sortItems() override;

signals:
    void contentIsEmpty(bool empty);

private:
    void emptyList();
    void removeDescendants(const RestoreItemData* item);
    void list(RestoreItemData* item);
    void sortList();

    QList<RestoreItemData*> m_items;
};
