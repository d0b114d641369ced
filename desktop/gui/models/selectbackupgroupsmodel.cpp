/*
 * Feeds a two-column grid from pointers into the caller's map. setGroups picks the records and
 * both data and setData reach them through groupAt, so a cell means the same record for reading
 * and writing. Check changes go straight into the caller's records, with nothing cached here, and
 * are then announced to the views and through groupSelectionChanged.
 */
#include "gui/models/selectbackupgroupsmodel.h"

#include "gui/models/fileitemrole.h"

namespace {

constexpr int kColumns = 2;
constexpr quint8 kOthers = 7;

} // namespace

SelectBackupGroupsModel::SelectBackupGroupsModel(QObject* parent)
    : OrvBaseModel(parent)
{
}

void SelectBackupGroupsModel::setGroups(QMap<quint8, BackupGroupData>& groups)
{
    beginResetModel();
    m_groups.clear();
    // begin() detaches the map, so the pointers taken below stay valid while it is left alone.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it.key() != kOthers && !it->getItems().isEmpty())
            m_groups.append(&it.value());
    }
    endResetModel();
}

void SelectBackupGroupsModel::clear()
{
    beginResetModel();
    m_groups.clear();
    endResetModel();
}

int SelectBackupGroupsModel::rowCount(const QModelIndex& parent) const
{
    // Rounds up so an odd last category gets its own row: 5 categories give (5 + 2 - 1) / 2 = 3
    // rows, and none give 0.
    return parent.isValid() ? 0 : (m_groups.size() + kColumns - 1) / kColumns;
}

int SelectBackupGroupsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

BackupGroupData* SelectBackupGroupsModel::groupAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // With 5 categories the last cell, row 2 column 1, maps to position 5, past the end, and
    // value() turns that into nullptr.
    return m_groups.value(index.row() * kColumns + index.column(), nullptr);
}

QVariant SelectBackupGroupsModel::data(const QModelIndex& index, int role) const
{
    const BackupGroupData* group = groupAt(index);
    if (!group)
        return QVariant();
    switch (role) {
    case NameRole: return group->getName();
    case CheckKindRole: return FileItemRole::checkKindFromState(group->getCheckState());
    case IconRole: return group->getLargeIcon();
    case SizeRole: return qulonglong(group->getTotalSize());
    default: return OrvBaseModel::data(index, role);
    }
}

bool SelectBackupGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != CheckKindRole || !index.isValid() || index != pressedIndex())
        return OrvBaseModel::setData(index, value, role);
    BackupGroupData* group = groupAt(index);
    if (!group)
        return false;
    // A value that cannot convert to a number reads as 0 and so checks the category.
    group->setAllChecked(value.toInt() == 0);
    emit dataChanged(index, index, {CheckKindRole});
    emit groupSelectionChanged();
    return true;
}
