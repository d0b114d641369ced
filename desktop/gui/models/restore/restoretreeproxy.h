#pragma once

#include <QSortFilterProxyModel>

// The folders of a RestoreModel, for the folder tree pane; shortcut items show as folders
// without rows below them.
class RestoreTreeProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit RestoreTreeProxy(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
