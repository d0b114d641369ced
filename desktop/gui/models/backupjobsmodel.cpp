#include "gui/models/backupjobsmodel.h"

#include "orvjobs/iorvjob.h"
#include "orvjobs/jobmodelrole.h"

BackupJobsModel::BackupJobsModel(QList<IOrvJob*>* jobs, QObject* parent)
    : QAbstractListModel(parent), m_jobs(jobs), m_rows(jobs)
{
    retranslate();
}

int BackupJobsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

QVariant BackupJobsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_rows.isRow(index.row()))
        return QVariant();
    const IOrvJob* job = m_jobs->at(index.row());
    switch (role) {
    case JobModelRole::HoveredButtonRole:
        return m_hoveredButton;
    case JobModelRole::StateRole:
        return job->m_state;
    case JobModelRole::ProgressRole:
        if (job->m_state == JobState::Paused || job->m_state == JobState::InProgress)
            return job->m_progress;
        return QVariant();
    case JobModelRole::JobDataRole:
        return QVariant::fromValue(displayData(index.row()));
    default:
        return QVariant();
    }
}

bool BackupJobsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_rows.isRow(index.row()))
        return false;
    if (role == JobModelRole::HoveredButtonRole) {
        const int button = value.toInt();
        if (index.row() == m_hoveredRow && button == m_hoveredButton)
            return false;
        m_hoveredRow = index.row();
        m_hoveredButton = button;
    } else {
        bool changed = false;
        if (!m_rows.writeRole(index.row(), value, role, &changed))
            return false;
        if (changed)
            emit backupJobUpdated(QVariant::fromValue(displayData(index.row())));
    }
    emit dataChanged(index, index);
    return true;
}

void BackupJobsModel::prependJob(IOrvJob* job)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prependJob(job);
    endInsertRows();
}

void BackupJobsModel::appendJob(IOrvJob* job)
{
    const int row = m_rows.count();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.appendJob(job);
    endInsertRows();
}

void BackupJobsModel::insertJob(int row, IOrvJob* job)
{
    if (!m_rows.isRow(row))
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insertJob(row, job);
    endInsertRows();
}

void BackupJobsModel::removeJob(int row)
{
    if (!m_rows.isRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeJob(row);
    endRemoveRows();
}

bool BackupJobsModel::hasJob(qint64 jobId) const
{
    return m_rows.hasJob(jobId);
}

bool BackupJobsModel::setRowData(int row, const QVariant& value, int role)
{
    return setData(index(row), value, role);
}

void BackupJobsModel::retranslate() {}

JobData BackupJobsModel::displayData(int row) const
{
    // The numeric part of the row's display record; its texts come with the job rows.
    const IOrvJob* job = m_jobs->at(row);
    return JobData{{JobDataField::JobType, job->m_jobType},
                   {JobDataField::JobId, job->m_jobId},
                   {JobDataField::DeviceName, job->m_deviceName},
                   {JobDataField::State, job->m_state}};
}
