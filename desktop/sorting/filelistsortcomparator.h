#pragma once

#include <QtGlobal>

class RestoreItemData;

// Order of restore-side items by a file-table column id: 0 size, 11 version count; every other
// id (also -1 and the path column) the name, case-insensitively by code unit. Descending is the
// strict reverse; equal keys compare false both ways.
class FileListSortComparator
{
public:
    FileListSortComparator(bool ascending, int column);

    bool operator()(const RestoreItemData* a, const RestoreItemData* b) const;

private:
    bool m_ascending;
    quint32 m_column;
};
