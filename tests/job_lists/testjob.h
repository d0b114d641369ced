/*
 * Gives the list tests a job whose type and state the caller picks while the other values stay
 * fixed, so tests can expect literal results such as "1,250" files or 40 % progress.
 */
#pragma once

// A job for the job list tests: fields only, no work.

#include "orvjobs/iorvjob.h"

class TestJob : public IOrvJob
{
    Q_OBJECT
public:
    TestJob(int type, int state)
    {
        m_jobType = type;
        m_state = state;
        m_deviceName = QStringLiteral("laptop");
        m_numFiles = 1250;
        m_completedFiles = 12;
        m_totalSize = 2048;
        m_progress = 40;
        m_numErrors = 3;
        m_numSkippedFiles = 2;
        m_estimatedTime = 90;
        m_timeFinished = QDateTime::currentDateTime();
        m_startTime = m_timeFinished.addSecs(-60);
    }
    JobData getJobData() const override { return JobData(); }
    void start() override {}
    void stop() override {}
};
