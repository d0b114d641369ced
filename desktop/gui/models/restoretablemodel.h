#pragma once

#include "gui/models/orvsortableproxytablemodel.h"

// The restore page's file table over a source of RestoreItemData nodes: Name, Type, Size, File
// Path, File Versions; adds the local path (display text only) and the version date as text,
// orders rows by the items.
class RestoreTableModel : public OrvSortableProxyTableModel
{
    Q_OBJECT
public:
    explicit RestoreTableModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
