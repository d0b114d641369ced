#pragma once

#include <QList>
#include <QObject>

#include "orvjobs/jobdata.h"

class DatabaseManager;
class IpcCommunicator;

// The job queue. This form holds the job history only: it fetches the service's last job and
// the local history and keeps both; running and scheduling jobs come with the job classes.
class OrvJobsManager : public QObject
{
    Q_OBJECT
public:
    explicit OrvJobsManager(QObject* parent = nullptr);
    ~OrvJobsManager() override;

    // Second half of construction: the answers of the IPC client and the database.
    void init(IpcCommunicator* ipc, DatabaseManager* database);

    // Asks for the service's last job and the local history; jobsRetrieved() once both are in.
    void getJobs();
    void stopCurrentJob();
    void reset();
    void cleanUp();
    void retranslate();
    void requestReadyToUpdate();
    void resumeJobs();

    JobData lastJob() const { return m_lastJob; }
    QList<JobData> jobs() const { return m_jobs; }

signals:
    void jobsRetrieved();
    void readyToUpdate(bool ready);

private slots:
    void onLastJobData(JobData jobData);
    void onJobsLoaded(bool success, QList<JobData> jobs);

private:
    void checkRetrieved();

    IpcCommunicator* m_ipc = nullptr;
    DatabaseManager* m_database = nullptr;
    JobData m_lastJob;
    QList<JobData> m_jobs;
    bool m_waitingLastJob = false;
    bool m_waitingHistory = false;
    bool m_updateRequested = false;
};
