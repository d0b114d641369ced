#pragma once

#include <Qt>

// Item data roles shared by every file model of the file browsers (backup and restore trees,
// selected-files lists, search results): one number means one thing in all of them.
namespace FileItemRole {

enum Role : int {
    ColumnIdRole = Qt::UserRole + 2,          // 258
    NameRole = Qt::UserRole + 3,              // 259
    CheckKindRole = Qt::UserRole + 4,         // 260: 0 checked, 1 partially checked, 2 unchecked
    IconRole = Qt::UserRole + 5,              // 261
    IsFolderRole = Qt::UserRole + 6,          // 262
    SizeRole = Qt::UserRole + 7,              // 263, unsigned 64-bit
    DateModifiedRole = Qt::UserRole + 8,      // 264
    ParentPathRole = Qt::UserRole + 9,        // 265
    ContextHighlightRole = Qt::UserRole + 11, // 267
    HasVersionsRole = Qt::UserRole + 14,      // 270
    VersionDateRole = Qt::UserRole + 15,      // 271
    ChildCountRole = Qt::UserRole + 18,       // 274
};

// Check-box kind of CheckKindRole from a tree item's Qt::CheckState value.
inline int checkKindFromState(int state)
{
    return state == Qt::Checked ? 0 : (state == Qt::PartiallyChecked ? 1 : 2);
}

} // namespace FileItemRole
