#include "orvjobs/jobrows.h"

#include "orvjobs/iorvjob.h"

JobRows::JobRows(QList<IOrvJob*>* jobs) : m_jobs(jobs) {}

void JobRows::prependJob(IOrvJob* job)
{
    m_jobs->prepend(job);
}

void JobRows::appendJob(IOrvJob* job)
{
    m_jobs->append(job);
}

void JobRows::insertJob(int row, IOrvJob* job)
{
    if (isRow(row))
        m_jobs->insert(row, job);
}

void JobRows::removeJob(int row)
{
    if (isRow(row))
        delete m_jobs->takeAt(row);
}

bool JobRows::hasJob(qint64 jobId) const
{
    for (const IOrvJob* job : qAsConst(*m_jobs)) {
        if (job->m_jobId == jobId)
            return true;
    }
    return false;
}

bool JobRows::setRowData(int row, const QVariant& value, int role)
{
    return writeRole(row, value, role, nullptr);
}

void JobRows::retranslate() {}

QAbstractItemModel* JobRows::itemModel()
{
    return nullptr;
}

bool JobRows::writeRole(int row, const QVariant& value, int role, bool* changed)
{
    return isRow(row) && m_jobs->at(row)->setRoleValue(role, value, changed);
}
