#include "sorting/fsitemsortcomparator.h"

#include "filesystem/orvfsitem.h"
#include "sorting/sortkeys.h"

FsItemSortComparator::FsItemSortComparator(bool ascending, int column)
    : m_ascending(ascending), m_column(static_cast<quint32>(column))
{
}

bool FsItemSortComparator::operator()(const OrvFsItem* a, const OrvFsItem* b) const
{
    switch (m_column) {
    case sort_keys::SizeColumn: return sort_keys::ordered(a->getSize(), b->getSize(), m_ascending);
    case sort_keys::DateModifiedColumn:
        return sort_keys::ordered(a->getModificationTime(), b->getModificationTime(), m_ascending);
    case sort_keys::FilePathColumn: {
        const QString pathA = a->getParentPath();
        const QString pathB = b->getParentPath();
        return m_ascending ? pathA < pathB : pathB < pathA;
    }
    default: return sort_keys::namesOrdered(a->getName(), b->getName(), m_ascending);
    }
}
