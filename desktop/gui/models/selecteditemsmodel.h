#pragma once

#include "filesystem/orvfsitem.h"
#include "gui/models/orvbasemodel.h"

// The "Files You Have Selected" list: the top-most fully checked items of the backup source
// tree, a checked folder standing for everything below it. The items belong to the tree; the
// browser reports every check change and every item the tree is about to delete.
class SelectedItemsModel : public OrvBaseModel
{
    Q_OBJECT
public:
    explicit SelectedItemsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const OrvFsItemList& items() const { return m_items; }

    // The item has just been checked / unchecked in the tree.
    void addItem(OrvFsItem* item);
    void removeItem(OrvFsItem* item);
    // Unchecks the row's item in the tree and takes it out; nullptr for no such row.
    OrvFsItem* removeRow(const QModelIndex& index);
    // The items are about to be deleted from the tree.
    void removeItems(const OrvFsItemList& items);
    void setItems(const OrvFsItemSet& items);
    // Sizes and dates of every file listed or below a listed folder, read from disk anew.
    void refreshItemsInfo();
    // Empties the list, leaving the tree alone.
    void reset();
    // Unchecks every listed item in the tree, then empties the list.
    void clear();

    void sortItems() override;

signals:
    void contentIsEmpty(bool isEmpty);

private:
    void removeListedDescendants(const OrvFsItem* item);
    // From a folder upwards: each fully checked folder below the root replaces its content.
    void climb(OrvFsItem* folder);
    void rowsFromSet();

    OrvFsItemList m_items;
    OrvFsItemSet m_selectedSet;
};
