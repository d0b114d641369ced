/*
 * Presents the top-level rows of a source model as a flat list, last row first. Both mappings
 * mirror a row around the current row count, so nothing is cached: of five rows, proxy row 0 is
 * source row 4. As the mirror shifts whenever the count does, setSourceModel() turns the source's
 * structural changes into full resets, and only dataChanged is passed on as a range.
 */
#include "gui/models/reversedlistproxy.h"

ReversedListProxy::ReversedListProxy(QObject* parent)
    : QAbstractProxyModel(parent)
{
}

void ReversedListProxy::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // The former source has to be let go first, or its later changes would still reset this proxy.
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Every change of rows moves every mapped row: each one is a reset here.
        const auto begin = [this] { beginResetModel(); };
        const auto end = [this] { endResetModel(); };
        // Each "about to" signal opens the reset that its counterpart closes. The signals must
        // stay connected in pairs, or a beginResetModel() would be left without its end.
        m_sourceConnections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, begin)
                            << connect(source, &QAbstractItemModel::modelReset, this, end)
                            << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, begin)
                            << connect(source, &QAbstractItemModel::rowsInserted, this, end)
                            << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin)
                            << connect(source, &QAbstractItemModel::rowsRemoved, this, end)
                            << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, begin)
                            << connect(source, &QAbstractItemModel::rowsMoved, this, end)
                            << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, begin)
                            << connect(source, &QAbstractItemModel::layoutChanged, this, end)
                            << connect(source, &QAbstractItemModel::dataChanged, this,
                                       &ReversedListProxy::onSourceDataChanged);
    }
    endResetModel();
}

QModelIndex ReversedListProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    // Row and column are enough for the mapping, so no internal pointer is stored; code that needs
    // the source's item has to go through mapToSource().
    return createIndex(row, column);
}

QModelIndex ReversedListProxy::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int ReversedListProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int ReversedListProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex ReversedListProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !sourceModel())
        return QModelIndex();
    // With five rows, proxy row 1 gives source row 5 - 1 - 1 = 3; mapFromSource() uses the same
    // formula, as the mirror is its own inverse.
    return sourceModel()->index(rowCount() - 1 - proxyIndex.row(), proxyIndex.column());
}

QModelIndex ReversedListProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    // Rows below another source row have no place in the flat list and map to an invalid index.
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid())
        return QModelIndex();
    return index(rowCount() - 1 - sourceIndex.row(), sourceIndex.column());
}

void ReversedListProxy::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                            const QVector<int>& roles)
{
    // Mirroring swaps top and bottom but leaves the columns alone, so each corner takes its row
    // from one end and its column from the other. With five rows, a change of source rows 1 to 2
    // becomes proxy rows 2 to 3.
    const QModelIndex top = mapFromSource(bottomRight.sibling(bottomRight.row(), topLeft.column()));
    const QModelIndex bottom = mapFromSource(topLeft.sibling(topLeft.row(), bottomRight.column()));
    if (top.isValid() && bottom.isValid())
        emit dataChanged(top, bottom, roles);
}
