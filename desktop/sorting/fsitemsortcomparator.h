#pragma once

#include <QtGlobal>

class OrvFsItem;

// Order of backup-side items by a file-table column id: 0 size, 9 modification time, 10 parent
// path; every other id (also -1) the name, case-insensitively by code unit. Descending is the
// strict reverse, so both directions are strict weak orders; equal keys compare false both ways.
class FsItemSortComparator
{
public:
    FsItemSortComparator(bool ascending, int column);

    bool operator()(const OrvFsItem* a, const OrvFsItem* b) const;

private:
    bool m_ascending;
    quint32 m_column;
};
