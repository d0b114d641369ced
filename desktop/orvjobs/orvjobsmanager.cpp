#include "orvjobs/orvjobsmanager.h"

#include <QAbstractItemModel>
#include <QDebug>

#include "databasemodule/databasemanager.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/ibackupjobrows.h"
#include "orvjobs/ijobsmodelfactory.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/isyncjobrows.h"
#include "orvjobs/jobfromrecord.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/jobrows.h"
#include "states/statecondition.h"
#include "states/statesmanagersholder.h"

namespace {

void warnNoJob(qint64 jobId)
{
    qWarning().noquote().nospace() << "There is no job with id: " << jobId;
}

} // namespace

OrvJobsManager::OrvJobsManager(QObject* parent) : QObject(parent)
{
    registerJobDataMetaTypes();
}

OrvJobsManager::~OrvJobsManager()
{
    cleanUp();
}

void OrvJobsManager::setModelFactory(std::unique_ptr<IJobsModelFactory> factory)
{
    m_modelFactory = std::move(factory);
}

void OrvJobsManager::init(IpcCommunicator* ipc, DatabaseManager* database)
{
    deleteModels();
    if (m_modelFactory) {
        m_backupJobsModel = m_modelFactory->createBackupJobsModel(&m_jobs);
        m_syncJobsModel = m_modelFactory->createSyncJobsModel();
    }
    if (m_backupJobsModel)
        watchModel(m_backupJobsModel->itemModel());
    if (m_syncJobsModel)
        watchModel(m_syncJobsModel->itemModel());

    m_context.ipc = ipc;
    m_context.database = database;
    m_database = database;
    if (ipc)
        connect(ipc, &IpcCommunicator::lastJobData, this, &OrvJobsManager::onGetLastJobData, Qt::UniqueConnection);
    if (database)
        connect(database, &DatabaseManager::getJobsDone, this, &OrvJobsManager::onGetJobsDone, Qt::UniqueConnection);
}

void OrvJobsManager::setContext(const Context& context)
{
    IpcCommunicator* ipc = m_context.ipc;
    DatabaseManager* database = m_context.database;
    m_context = context;
    if (!m_context.ipc)
        m_context.ipc = ipc;
    if (!m_context.database)
        m_context.database = database;
}

IBackupJobRows* OrvJobsManager::rows()
{
    // Without a view (no factory, or after cleanUp()) the list still works.
    if (!m_backupJobsModel)
        m_backupJobsModel = new JobRows(&m_jobs);
    return m_backupJobsModel;
}

void OrvJobsManager::watchModel(QAbstractItemModel* model)
{
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &OrvJobsManager::jobsViewDataChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &OrvJobsManager::jobsViewDataChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &OrvJobsManager::jobsViewDataChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &OrvJobsManager::jobsViewDataChanged);
}

void OrvJobsManager::deleteModels()
{
    delete m_backupJobsModel;
    m_backupJobsModel = nullptr;
    delete m_syncJobsModel;
    m_syncJobsModel = nullptr;
}

bool OrvJobsManager::addJob(IOrvJob* job)
{
    if (!job)
        return false;
    rows()->prependJob(job);
    if (m_currentJobId == -1) {
        runJob(job, false);
        return true;
    }
    setJobData(job->m_jobId, JobState::Queued, JobModelRole::StateRole);
    saveJobData(job->getJobData());
    return false;
}

void OrvJobsManager::setJobData(qint64 jobId, const QVariant& value, int role)
{
    const int row = findJobRow(jobId);
    if (row < 0)
        return;
    rows()->setRowData(row, value, role);
    if (role == JobModelRole::CompletedFilesRole)
        emit completedFilesCountChanged(value.toInt());
    else if (role == JobModelRole::ProgressRole)
        emit backupJobProgressChanged(value.toInt());
}

void OrvJobsManager::saveJobData(const JobData& jobData)
{
    if (m_database)
        m_database->addJob(jobData);
}

int OrvJobsManager::removeJob(qint64 jobId)
{
    const int row = findJobRow(jobId);
    if (row < 0)
        return -1;
    const bool wasCurrent = jobId == m_currentJobId;
    if (wasCurrent)
        m_currentJobId = -1;
    rows()->removeJob(row);
    if (m_database)
        m_database->deleteJobDataById(jobId);
    // Last: a receiver may resume jobs (a postponed update), which must not meet the removed one.
    if (wasCurrent)
        emit readyToUpdate(true);
    return row;
}

void OrvJobsManager::completeBackupJob(qint64 jobId)
{
    const int row = findJobRow(jobId);
    if (row < 0) {
        warnNoJob(jobId);
        return;
    }
    const IOrvJob* job = m_jobs.at(row);
    if (m_database)
        m_database->updateFinishedJobData(jobId, job->m_state, job->m_numErrors, job->m_timeFinished);

    QMap<quint8, bool> conditions;
    if (job->m_jobType == JobType::Backup) {
        conditions.insert(quint8(StateCondition::BackupInProgress), false);
        conditions.insert(quint8(StateCondition::BackupCompleted), true);
    } else if (job->m_jobType == JobType::Restore) {
        conditions.insert(quint8(StateCondition::RestoreInProgress), false);
        conditions.insert(quint8(StateCondition::RestoreCompleted), true);
    }
    if (m_context.states)
        m_context.states->setConditions(conditions);
}

void OrvJobsManager::startNextJob()
{
    if (m_currentJobId == -1)
        return;
    const int row = findJobRow(m_currentJobId);
    if (row < 0) {
        warnNoJob(m_currentJobId);
        return;
    }
    if (row == 0 || m_updateRequested) {
        m_currentJobId = -1;
        m_updateRequested = false;
        emit readyToUpdate(true);
        return;
    }
    startJobAt(row - 1);
}

void OrvJobsManager::startJobAt(int row)
{
    if (row < 0 || row >= m_jobs.size()) {
        m_currentJobId = -1;
        return;
    }
    runJob(m_jobs.at(row), true);
}

void OrvJobsManager::runJob(IOrvJob* job, bool keepPrepared)
{
    m_currentJobId = job->m_jobId;
    if (!job->m_startTime.isValid())
        job->m_startTime = QDateTime::currentDateTime();
    if (!keepPrepared || job->m_state != JobState::Prepared)
        setJobData(job->m_jobId, JobState::Indexing, JobModelRole::StateRole);
    // Before start(): a job may end, or remove itself, inside it, and then the last word must
    // be that no job runs.
    emit readyToUpdate(false);
    job->start();
}

IOrvJob* OrvJobsManager::getCurrentJob() const
{
    if (m_jobs.isEmpty())
        return nullptr;
    if (m_currentJobId == -1)
        return m_jobs.first();
    const int row = findJobRow(m_currentJobId);
    return row < 0 ? nullptr : m_jobs.at(row);
}

bool OrvJobsManager::hasPendingJobs() const
{
    return m_currentJobId != -1 && findJobRow(m_currentJobId) > 0;
}

bool OrvJobsManager::isBackupInProgress() const
{
    const IOrvJob* job = getCurrentJob();
    return job && job->m_jobType == JobType::Backup && job->m_state == JobState::InProgress;
}

int OrvJobsManager::findJobRow(qint64 jobId) const
{
    for (int row = 0; row < m_jobs.size(); ++row) {
        if (m_jobs.at(row)->m_jobId == jobId)
            return row;
    }
    return -1;
}

int OrvJobsManager::getCurrentJobFilesCount() const
{
    const int row = m_currentJobId == -1 ? -1 : findJobRow(m_currentJobId);
    return row < 0 ? -1 : m_jobs.at(row)->m_numFiles;
}

QVariant OrvJobsManager::getCompletedRestoreJobData() const
{
    for (const IOrvJob* job : m_jobs) {
        if (job->m_jobType != JobType::Restore || job->m_state != JobState::Completed)
            continue;
        JobData record;
        record.insert(JobDataField::JobType, job->m_jobType);
        record.insert(JobDataField::JobId, job->m_jobId);
        record.insert(JobDataField::DeviceName, job->m_deviceName);
        record.insert(JobDataField::NumFiles, job->m_numFiles);
        record.insert(JobDataField::State, job->m_state);
        record.insert(JobDataField::NumErrors, job->m_numErrors);
        record.insert(JobDataField::NumSkippedFiles, job->m_numSkippedFiles);
        record.insert(JobDataField::EstimatedTime, qlonglong(job->m_estimatedTime));
        record.insert(JobDataField::StartTime, job->m_startTime);
        record.insert(JobDataField::TimeFinished, job->m_timeFinished);
        record.insert(JobDataField::TotalSize, qulonglong(job->m_totalSize));
        return QVariant::fromValue(record);
    }
    return QVariant();
}

QAbstractItemModel* OrvJobsManager::backupJobsModel() const
{
    return m_backupJobsModel ? m_backupJobsModel->itemModel() : nullptr;
}

QAbstractItemModel* OrvJobsManager::syncJobsModel() const
{
    return m_syncJobsModel ? m_syncJobsModel->itemModel() : nullptr;
}

void OrvJobsManager::stopCurrentJob()
{
    if (IOrvJob* job = getCurrentJob())
        job->stop();
    m_currentJobId = -1;
    m_updateRequested = false;
}

void OrvJobsManager::reset()
{
    stopCurrentJob();
    IBackupJobRows* list = rows();
    for (int row = m_jobs.size() - 1; row >= 0; --row)
        list->removeJob(row);
    m_waitingLastJob = m_waitingHistory = false;
}

void OrvJobsManager::cleanUp()
{
    deleteModels();
    const QList<IOrvJob*> jobs = m_jobs;
    m_jobs.clear();
    m_currentJobId = -1;
    qDeleteAll(jobs);
    m_waitingLastJob = m_waitingHistory = false;
}

void OrvJobsManager::retranslate()
{
    if (m_backupJobsModel)
        m_backupJobsModel->retranslate();
    if (m_syncJobsModel)
        m_syncJobsModel->retranslate();
}

void OrvJobsManager::setSyncJobs(const SyncJobDataList& jobs)
{
    if (m_syncJobsModel)
        m_syncJobsModel->setModelData(jobs);
}

void OrvJobsManager::getJobs()
{
    m_waitingHistory = false;
    m_waitingLastJob = m_context.ipc != nullptr;
    if (m_waitingLastJob)
        m_context.ipc->getLastJobData();
    else
        requestHistory();
}

void OrvJobsManager::requestHistory()
{
    m_waitingHistory = m_database != nullptr;
    if (m_waitingHistory)
        m_database->getJobs();
    else
        emit jobsRetrieved();
}

void OrvJobsManager::requestReadyToUpdate()
{
    if (m_currentJobId == -1) {
        emit readyToUpdate(true);
        return;
    }
    m_updateRequested = true;
}

void OrvJobsManager::resumeJobs()
{
    m_updateRequested = false;
    if (m_currentJobId == -1)
        startJobAt(findJobToResume());
}

int OrvJobsManager::findJobToResume() const
{
    for (int row = 0; row < m_jobs.size(); ++row) {
        const int state = m_jobs.at(row)->m_state;
        if (state == JobState::Prepared)
            return row;
        if (state == JobState::Completed || state == JobState::Failed)
            return row - 1;
    }
    return -1;
}

void OrvJobsManager::onGetLastJobData(JobData jobData)
{
    if (!m_waitingLastJob)
        return;
    m_waitingLastJob = false;
    if (IOrvJob* job = JobFromRecord::fromService(this, jobData)) {
        if (job->m_state == JobState::Completed || job->m_state == JobState::Failed) {
            // Ended while no desktop listened: the stored record learns it before the history
            // is read, which then brings the row.
            if (m_database)
                m_database->updateFinishedJobData(job->m_jobId, job->m_state, job->m_numErrors, job->m_timeFinished);
            // Still listed after a lost connection: the history skips it, so its row learns it here.
            const int row = findJobRow(job->m_jobId);
            if (row >= 0) {
                m_jobs.at(row)->m_numErrors = job->m_numErrors;
                setJobData(job->m_jobId, job->m_timeFinished, JobModelRole::TimeFinishedRole);
                setJobData(job->m_jobId, job->m_state, JobModelRole::StateRole);
            }
            delete job;
        } else {
            attachServiceJob(job);
        }
    }
    requestHistory();
}

void OrvJobsManager::attachServiceJob(IOrvJob* job)
{
    const int row = findJobRow(job->m_jobId);
    if (row >= 0) {
        // Started again after a lost connection: the listed job takes the service's figures.
        IOrvJob* listed = m_jobs.at(row);
        listed->m_numErrors = job->m_numErrors;
        const qint64 id = listed->m_jobId;
        setJobData(id, job->m_progress, JobModelRole::ProgressRole);
        setJobData(id, job->m_completedFiles, JobModelRole::CompletedFilesRole);
        setJobData(id, job->m_estimatedTime, JobModelRole::EstimatedTimeRole);
        setJobData(id, JobState::InProgress, JobModelRole::StateRole);
        delete job;
        job = listed;
    } else {
        rows()->prependJob(job);
    }
    m_currentJobId = job->m_jobId;
    if (!job->m_startTime.isValid())
        job->m_startTime = QDateTime::currentDateTime();
    // As in runJob(): the word that a job runs comes before anything start() may end.
    emit readyToUpdate(false);
    job->start();
}

void OrvJobsManager::onGetJobsDone(bool success, QList<JobData> jobs)
{
    if (!m_waitingHistory)
        return;
    m_waitingHistory = false;
    if (success) {
        for (const JobData& record : jobs) {
            if (findJobRow(record.value(JobDataField::JobId).toLongLong()) >= 0)
                continue;
            if (IOrvJob* job = JobFromRecord::fromHistory(this, record))
                placeHistoryJob(job);
        }
    }
    emit jobsRetrieved();
}

void OrvJobsManager::placeHistoryJob(IOrvJob* job)
{
    const bool waiting = job->m_state == JobState::Prepared || job->m_state == JobState::Queued;
    const int currentRow = m_currentJobId == -1 ? -1 : findJobRow(m_currentJobId);
    // Newest first: each waiting job goes directly above the current one, so they keep their order.
    if (waiting && currentRow >= 0)
        rows()->insertJob(currentRow, job);
    else
        rows()->appendJob(job);
}
