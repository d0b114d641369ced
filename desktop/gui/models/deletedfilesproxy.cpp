/*
 * Narrows an activity list to its deleted items and titles the first column; sorting and the cells
 * themselves stay with the base class.
 */
#include "gui/models/deletedfilesproxy.h"

#include <QCoreApplication>

DeletedFilesProxy::DeletedFilesProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    retranslate();
}

void DeletedFilesProxy::retranslate()
{
    m_headerText = QCoreApplication::translate("QSortFilterProxyModel", "Deleted File(s)");
    // Without a source model there are no columns, so the constructor's call emits nothing.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, 0);
}

QVariant DeletedFilesProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section == 0 && role == Qt::DisplayRole)
        return m_headerText;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool DeletedFilesProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!sourceModel())
        return false;
    // The type is read from column 0 of the source row, so the source must answer ActivityTypeRole
    // there; a row that does not is hidden.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    // A value that is not a number must not read as 0.
    bool isNumber = false;
    const int type = index.data(ActivityTypeRole).toInt(&isNumber);
    return isNumber && type == DeletedItemActivity;
}
