#pragma once

// A job for the queue tests: records start() and stop() with the state it had then, and can run
// a piece of test code inside start() or from its own slot.

#include <QStringList>

#include <functional>

#include "orvjobs/iorvjob.h"
#include "orvjobs/jobrecord.h"
#include "orvjobs/orvjobsmanager.h"

class FakeJob : public IOrvJob
{
    Q_OBJECT
public:
    FakeJob(const QString& name, QStringList* log, int type = JobType::Backup, int state = JobState::NotSet)
        : m_name(name), m_log(log)
    {
        m_jobType = type;
        m_state = state;
        m_deviceName = QStringLiteral("laptop");
    }

    // The selection as items, as a backup job before its file list is ready.
    JobData getJobData() const override
    {
        JobData record = JobRecord::base(*this);
        record.insert(JobDataField::NumFiles, m_numFiles);
        record.insert(JobDataField::Items,
                      QVariant::fromValue(QList<JobData>{JobRecord::item(QStringLiteral("/home/u/") + m_name, 0, true)}));
        return record;
    }
    void start() override
    {
        if (m_log)
            m_log->append(QStringLiteral("start %1 in %2").arg(m_name).arg(m_state));
        if (m_onStart)
            m_onStart(this);
    }
    void stop() override
    {
        if (m_log)
            m_log->append(QStringLiteral("stop %1").arg(m_name));
    }

    QString m_name;
    QStringList* m_log = nullptr;
    std::function<void(FakeJob*)> m_onStart;
    OrvJobsManager* m_manager = nullptr;

public slots:
    // As a job cancels itself: removes itself, then starts the job above using locals only.
    void cancelSelf()
    {
        OrvJobsManager* manager = m_manager;
        const bool wasCurrent = manager->currentJobId() == m_jobId;
        const int row = manager->removeJob(m_jobId);
        if (wasCurrent && row > 0)
            manager->startJobAt(row - 1);
    }
};
