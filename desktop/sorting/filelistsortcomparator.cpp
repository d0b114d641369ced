#include "sorting/filelistsortcomparator.h"

#include "selection/restoreitemdata.h"
#include "sorting/sortkeys.h"

FileListSortComparator::FileListSortComparator(bool ascending, int column)
    : m_ascending(ascending), m_column(static_cast<quint32>(column))
{
}

bool FileListSortComparator::operator()(const RestoreItemData* a, const RestoreItemData* b) const
{
    switch (m_column) {
    case sort_keys::SizeColumn: return sort_keys::ordered(a->getSize(), b->getSize(), m_ascending);
    case sort_keys::FileVersionsColumn:
        return sort_keys::ordered(a->getVersionCount(), b->getVersionCount(), m_ascending);
    default: return sort_keys::namesOrdered(a->getName(), b->getName(), m_ascending);
    }
}
