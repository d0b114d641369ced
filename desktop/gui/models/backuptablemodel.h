#pragma once

#include "gui/models/orvsortableproxytablemodel.h"

// The backup page's file table over a source of OrvFsItem nodes: Name, Type, Size, File Path,
// Date Modified; adds the modification date and the path as text, orders rows by the items.
class BackupTableModel : public OrvSortableProxyTableModel
{
    Q_OBJECT
public:
    explicit BackupTableModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
