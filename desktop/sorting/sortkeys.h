#pragma once

#include <QString>

// Column ids of the file tables and the key tests both item comparators share.
namespace sort_keys {

enum ColumnId : quint32 {
    SizeColumn = 0,
    NameColumn = 4,
    TypeColumn = 5,
    // Name columns of the selected-files lists of the backup and the restore browser.
    BackupSelectionColumn = 7,
    RestoreSelectionColumn = 8,
    DateModifiedColumn = 9,
    FilePathColumn = 10,
    FileVersionsColumn = 11,
};

// Strict in both directions: equal keys are never ordered.
template <typename T>
inline bool ordered(T a, T b, bool ascending)
{
    return ascending ? a < b : a > b;
}

// Case folded by code unit, not by locale, so the order is the same on every machine.
inline bool namesOrdered(const QString& a, const QString& b, bool ascending)
{
    const int result = QString::compare(a, b, Qt::CaseInsensitive);
    return ascending ? result < 0 : result > 0;
}

} // namespace sort_keys
