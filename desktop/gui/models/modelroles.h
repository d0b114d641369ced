#pragma once

#include <QtGlobal>

// Roles of the list and table models built on the base model and the sortable table proxy
// (Qt::UserRole + n); other model families number their own.
namespace model_roles {
enum Role : int {
    ColumnIdRole = Qt::UserRole + 2,
    CheckRole = Qt::UserRole + 4,
    MouseStateRole = Qt::UserRole + 12,
    SortableRole = Qt::UserRole + 21,
    SortColumnRole = Qt::UserRole + 22,
    AscendingRole = Qt::UserRole + 23,
};
// Column id the header view shows as a select-all check box.
constexpr uint CheckBoxColumnId = 1;
} // namespace model_roles

// Item roles of the backup and restore file tables and of their one-column sources.
namespace file_table_roles {
enum Role : int {
    NameRole = Qt::UserRole + 3,
    IconRole = Qt::UserRole + 5,
    FolderRole = Qt::UserRole + 6,
    SizeRole = Qt::UserRole + 7,
    DateTextRole = Qt::UserRole + 8,
    PathRole = Qt::UserRole + 9,
    SelectedFileRole = Qt::UserRole + 11,
    SeveralVersionsRole = Qt::UserRole + 14,
    VersionDateRole = Qt::UserRole + 15,
};
} // namespace file_table_roles
