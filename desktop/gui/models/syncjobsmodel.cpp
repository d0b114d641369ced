#include "gui/models/syncjobsmodel.h"

#include "orvjobs/jobmodelrole.h"

SyncJobsModel::SyncJobsModel(QObject* parent) : QAbstractListModel(parent)
{
    retranslate();
}

int SyncJobsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_syncJobs.size();
}

QVariant SyncJobsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_syncJobs.size())
        return QVariant();
    const SyncJobData& job = m_syncJobs.at(index.row());
    switch (role) {
    case JobModelRole::TitleRole:
        return job.getTitle();
    case JobModelRole::IsSharedRole:
        return job.isShared();
    case JobModelRole::StateRole:
        return job.getState();
    default:
        return QVariant();
    }
}

void SyncJobsModel::retranslate() {}

void SyncJobsModel::setModelData(const SyncJobDataList& data)
{
    beginResetModel();
    m_syncJobs = data;
    endResetModel();
}
