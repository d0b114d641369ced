#pragma once

#include <QList>

#include "gui/models/orvbasemodel.h"

struct SharedFolderItem;

// The drive folders shared by or with the user: four columns (name, owner, last modified,
// action) over fixed sample rows; nothing loads real folders yet. Rows keep their order.
class SharedFoldersModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum SharedFoldersRole : int {
        ColumnIdRole = Qt::UserRole + 2,
        NameRole = Qt::UserRole + 3,
        DateTextRole = Qt::UserRole + 8,
        OwnedRole = Qt::UserRole + 23,
        OwnerRole = Qt::UserRole + 24,
    };

    enum ColumnId : uint {
        DateColumn = 3,
        ActionsColumn = 6,
        NameColumn = 7,
        OwnerColumn = 10,
    };

    explicit SharedFoldersModel(QObject* parent = nullptr);
    ~SharedFoldersModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<SharedFolderItem*> m_items;
};
