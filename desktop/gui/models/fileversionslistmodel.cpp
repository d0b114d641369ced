/*
 * Exposes the front of a version list in the order given, so the caller must put the newest first;
 * entries past the fourth are held but get no row.
 */
#include "gui/models/fileversionslistmodel.h"

FileVersionsListModel::FileVersionsListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileVersionsListModel::setVersions(const FileVersionsDataList& versions)
{
    beginResetModel();
    m_versions = versions;
    endResetModel();
}

int FileVersionsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMin(m_versions.size(), MAX_ROWS);
}

QVariant FileVersionsListModel::data(const QModelIndex& index, int role) const
{
    if (role != VersionDateRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    // A null entry keeps its row but has no date.
    const FileVersionsData* version = m_versions.at(index.row());
    return version ? QVariant(version->getDate()) : QVariant();
}
