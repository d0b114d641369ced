#include "orvjobs/jobrecord.h"

#include "orvjobs/iorvjob.h"

namespace JobRecord {

JobData base(const IOrvJob& job)
{
    JobData record;
    record.insert(JobDataField::JobId, job.m_jobId);
    record.insert(JobDataField::State, job.m_state);
    record.insert(JobDataField::JobType, job.m_jobType);
    record.insert(JobDataField::DeviceName, job.m_deviceName);
    record.insert(JobDataField::NumErrors, job.m_numErrors);
    record.insert(JobDataField::TotalSize, qulonglong(job.m_totalSize));
    record.insert(JobDataField::TimeFinished, recordTimeToSeconds(job.m_timeFinished));
    return record;
}

JobData item(const QString& name, quint64 size, bool isDir)
{
    return JobData{{JobItemField::ItemName, name}, {JobItemField::Size, qulonglong(size)}, {JobItemField::IsDir, isDir}};
}

JobData withFiles(const IOrvJob& job, const QList<JobData>& items)
{
    JobData record = base(job);
    record.insert(JobDataField::NumFiles, items.size());
    record.insert(JobDataField::Items, QVariant::fromValue(items));
    return record;
}

} // namespace JobRecord
