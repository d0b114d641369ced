#pragma once

#include <QAbstractListModel>

#include "filesystem/orvfsitem.h"

// The backup page's local search results as a flat list. The check box of a row is not the
// found item's own: it reads and writes the selection of the same path in the tree of backup
// sources, so ticking a hit selects it exactly as ticking it in the tree would. Owns its items.
// Main thread only.
class BackupSearchModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // sourceRoot: the backup-source tree's root (volumes named by their mount paths); not owned.
    explicit BackupSearchModel(OrvFsItem* sourceRoot, QObject* parent = nullptr);
    ~BackupSearchModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The check role selects the path in the source tree for 0 and deselects it otherwise.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Takes ownership; an empty list changes nothing.
    void appendItems(const OrvFsItemList& items);
    // Deletes every item.
    void clear();

signals:
    // The path is not in the source tree (yet): the page records the choice itself.
    void unpopulatedItemChecked(QString itemFullPath, bool checked);
    // The source tree's node of the path changed its state.
    void populatedItemChecked(OrvFsItem* item);

private:
    // The source tree's node of the path; null when a component is missing. With stopAtWhole
    // set the walk ends at the first node that is not partially checked.
    OrvFsItem* findSourceNode(const QString& path, bool stopAtWhole) const;
    OrvFsItem* itemAt(const QModelIndex& index) const;

    OrvFsItem* m_sourceRoot = nullptr;
    OrvFsItemList m_items;
};
