#include "orvjobs/orvjobsmanager.h"

#include "databasemodule/databasemanager.h"
#include "ipc/ipccommunicator.h"

OrvJobsManager::OrvJobsManager(QObject* parent) : QObject(parent)
{
    registerJobDataMetaTypes();
}

OrvJobsManager::~OrvJobsManager() = default;

void OrvJobsManager::init(IpcCommunicator* ipc, DatabaseManager* database)
{
    m_ipc = ipc;
    m_database = database;
    if (m_ipc)
        connect(m_ipc, &IpcCommunicator::lastJobData, this, &OrvJobsManager::onLastJobData);
    if (m_database)
        connect(m_database, &DatabaseManager::getJobsDone, this, &OrvJobsManager::onJobsLoaded);
}

void OrvJobsManager::getJobs()
{
    m_waitingLastJob = m_ipc != nullptr;
    m_waitingHistory = m_database != nullptr;
    if (m_ipc)
        m_ipc->getLastJobData();
    if (m_database)
        m_database->getJobs();
    checkRetrieved();
}

void OrvJobsManager::stopCurrentJob() {}

void OrvJobsManager::reset()
{
    m_jobs.clear();
    m_lastJob.clear();
    m_waitingLastJob = m_waitingHistory = false;
}

void OrvJobsManager::cleanUp()
{
    reset();
}

void OrvJobsManager::retranslate() {}

void OrvJobsManager::requestReadyToUpdate()
{
    // No job runs in this form, so an update may always go ahead.
    m_updateRequested = false;
    emit readyToUpdate(true);
}

void OrvJobsManager::resumeJobs()
{
    m_updateRequested = false;
}

void OrvJobsManager::onLastJobData(JobData jobData)
{
    if (!m_waitingLastJob)
        return;
    m_lastJob = jobData;
    m_waitingLastJob = false;
    checkRetrieved();
}

void OrvJobsManager::onJobsLoaded(bool success, QList<JobData> jobs)
{
    if (!m_waitingHistory)
        return;
    if (success)
        m_jobs = jobs;
    m_waitingHistory = false;
    checkRetrieved();
}

void OrvJobsManager::checkRetrieved()
{
    if (!m_waitingLastJob && !m_waitingHistory)
        emit jobsRetrieved();
}
