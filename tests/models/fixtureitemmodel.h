/*
 * Turns a hand-built item tree into a Qt item model, so that code written against the real sources
 * can be driven with known data. index() and parent() walk the item links in opposite directions,
 * data() reads the items afresh on each call, and setData() logs the write, changes the item or
 * the selection, and emits dataChanged. The selection lives in the model, not in the items. The
 * tree has to outlive the model and keep its shape, because nothing here announces inserted or
 * removed rows.
 */
#pragma once

// One-column tree model over a tree of OrvFsItem or RestoreItemData nodes, each carried as its
// index's internal pointer, answering the roles the file tables read of their real sources:
// 259 name, 260 check-box kind (writable), 261 icon, 262 folder, 263 size, and for restore items
// 267 selected file (writable) and 270 several versions.

#include <QAbstractItemModel>
#include <QIcon>
#include <QPixmap>
#include <type_traits>

#include "filesystem/orvfsitem.h"
#include "gui/models/modelroles.h"
#include "selection/restoreitemdata.h"


template <typename Item>
class FixtureItemModel : public QAbstractItemModel
{
public:
    static constexpr bool IsRestore = std::is_same<Item, RestoreItemData>::value;

    // The root is not shown: its children are the top-level rows. Not owned.
    explicit FixtureItemModel(Item* root, QObject* parent = nullptr) : QAbstractItemModel(parent), m_root(root)
    {
        // QPixmap needs a running GUI application, so the model can be built only after the
        // application object.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::darkGreen);
        m_icon = QIcon(pixmap);
    }

    // Meant for indexes of this model: an index of a proxy on top has to be mapped to the source
    // first, as its internal pointer need not be an Item.
    static Item* itemOf(const QModelIndex& index) { return static_cast<Item*>(index.internalPointer()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (column != 0 || (parent.isValid() && parent.column() != 0))
            return QModelIndex();
        Item* owner = parent.isValid() ? itemOf(parent) : m_root;
        Item* child = owner->child(row);
        return child ? createIndex(row, 0, child) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return QModelIndex();
        // Top-level items have m_root as their parent. The root has no index of its own, so they
        // report an invalid one.
        Item* owner = itemOf(child)->getParent();
        if (!owner || owner == m_root)
            return QModelIndex();
        return createIndex(owner->row(), 0, owner);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() && parent.column() != 0)
            return 0;
        return (parent.isValid() ? itemOf(parent) : m_root)->childCount();
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return QVariant();
        const Item* item = itemOf(index);
        switch (role) {
        case Qt::DisplayRole:
        case file_table_roles::NameRole:
            return item->getDisplayName().isEmpty() ? item->getName() : item->getDisplayName();
        case model_roles::CheckRole: return kindOf(item->getCheckState());
        case file_table_roles::IconRole: return m_icon;
        case file_table_roles::FolderRole: return item->isFolder();
        case file_table_roles::SizeRole: return QVariant::fromValue<quint64>(item->getSize());
        default: break;
        }
        return restoreData(item, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (!index.isValid())
            return false;
        // Logged before the role is looked at, so a write that is then refused with false is in
        // the list too.
        writes.append({role, value});
        Item* item = itemOf(index);
        if (role == model_roles::CheckRole) {
            // Kinds 0 checked, 2 not checked; the items count 2 checked, 0 unchecked.
            item->setCheckState(value.toInt() == 0 ? 2 : 0);
            emit dataChanged(index, index, {role});
            return true;
        }
        if (role == file_table_roles::SelectedFileRole && IsRestore) {
            // At most one row is selected: true replaces the former row, false clears the
            // selection whichever row is named.
            m_selected = value.toBool() ? QPersistentModelIndex(index) : QPersistentModelIndex();
            emit dataChanged(index, index, {role});
            return true;
        }
        return false;
    }

    // Every setData call, in order.
    QList<QPair<int, QVariant>> writes;

private:
    // Undoes the mapping in setData(): state 2 gives kind 0, 1 stays 1, and 0 gives 2.
    static int kindOf(quint32 state) { return state == 2 ? 0 : state == 1 ? 1 : 2; }

    QVariant restoreData(const Item* item, int role) const
    {
        // The branch is discarded at compile time for OrvFsItem, so that type needs no
        // hasSeveralVersions().
        if constexpr (IsRestore) {
            if (role == file_table_roles::SelectedFileRole)
                return m_selected.isValid() && itemOf(m_selected) == item;
            if (role == file_table_roles::SeveralVersionsRole)
                return item->hasSeveralVersions();
        }
        Q_UNUSED(item)
        Q_UNUSED(role)
        return QVariant();
    }

    Item* m_root;
    QIcon m_icon;
    QPersistentModelIndex m_selected;
};

using BackupFixtureModel = FixtureItemModel<OrvFsItem>;
using RestoreFixtureModel = FixtureItemModel<RestoreItemData>;
