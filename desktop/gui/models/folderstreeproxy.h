#pragma once

#include <QSortFilterProxyModel>

// The folders-only view of the backup source tree, for the folder tree.
class FoldersTreeProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FoldersTreeProxy(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
