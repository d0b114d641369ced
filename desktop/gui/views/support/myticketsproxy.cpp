#include "gui/views/support/myticketsproxy.h"

#include "gui/views/support/myticketsmodel.h"

MyTicketsProxy::MyTicketsProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void MyTicketsProxy::setTypeFilter(int typeId)
{
    if (typeId == m_typeFilter)
        return;
    m_typeFilter = typeId;
    invalidateFilter();
}

bool MyTicketsProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_typeFilter == -1)
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    // Compared as numbers: the type id is unsigned, the filter signed.
    const QVariant typeId = index.data(MyTicketsRole::TypeIdRole);
    return typeId.isValid() && typeId.toLongLong() == qint64(m_typeFilter);
}
