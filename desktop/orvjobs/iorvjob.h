#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "orvjobs/jobdata.h"

class IProcessingUnit;

// One backup or restore of the desktop. OrvJobsManager owns every job, starts it when its turn
// comes and deletes it when it leaves the list. The fields are the row the job lists show: a job
// changes them only through OrvJobsManager::setJobData (or its own setup), the list models and
// the manager read them. GUI thread only.
class IOrvJob : public QObject
{
    Q_OBJECT
public:
    // m_jobId is the creation time in ms since 1970, raised past the last id handed out so two
    // jobs made within one millisecond still differ.
    IOrvJob();
    ~IOrvJob() override;

    // The job as a record for the database and the service.
    virtual JobData getJobData() const = 0;
    // Runs or resumes the job from its current state.
    virtual void start() = 0;
    // Stops the work unit the job runs, if any, and forgets it.
    virtual void stop() = 0;

    // The field a jobs-model role writes (StateRole, ProgressRole, TimeFinishedRole,
    // EstimatedTimeRole, CompletedFilesRole); false for any other role. *changed tells whether
    // the state, progress or estimated time took a new value.
    bool setRoleValue(int role, const QVariant& value, bool* changed = nullptr);

    qint64 m_jobId;
    int m_jobType = -1;
    int m_state = JobState::NotSet;
    QString m_deviceName;
    int m_numErrors = 0;
    qint64 m_estimatedTime = -1;
    // Set by the manager when it first starts the job.
    QDateTime m_startTime;
    quint64 m_totalSize = 0;
    int m_numFiles = 0;
    int m_progress = 0;
    QDateTime m_timeFinished;
    int m_completedFiles = 0;
    int m_numSkippedFiles = 0;
    // The unit the job runs now; the pool owns and deletes it, so the guard turns null then.
    QPointer<IProcessingUnit> m_unit;
    // No dialog once the file list is ready.
    bool m_silent = false;
};
