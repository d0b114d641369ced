#include "backup/states/backupuploadstate.h"

#include <QDebug>
#include <QMetaObject>

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "ipc/ipcdataserializator.h"
#include "utils/utils.h"

BackupUploadState::BackupUploadState(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_managerWorker(worker)
    , m_uploadManager(worker->uploadManager())
    , m_rdiffManager(worker->services().rdiffManager)
{
    connectSignalSlots();
}

BackupUploadState::~BackupUploadState()
{
    // Deleted with the service while jobs are with the rdiff or upload thread: those threads may
    // still touch them, so they are let go rather than freed under them.
    if (m_active) {
        SnapshotJobList& jobs = m_managerWorker->snapshotData().snapshotJobs;
        m_managerWorker->releaseInFlight({}, jobs);
        jobs.clear();
    }
}

void BackupUploadState::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupUploadState::onEnter()
{
    m_lastProgress = 0;
    m_lastRemainingTime = -1;
    m_active = true;
    prepareJobs();
}

void BackupUploadState::onExit()
{
    m_active = false;
    m_withRdiff.clear();
}

bool BackupUploadState::batchWithUploads() const
{
    return m_active && m_uploadManager && m_withRdiff.isEmpty() && !m_managerWorker->snapshotData().snapshotJobs.isEmpty();
}

void BackupUploadState::connectSignalSlots()
{
    if (m_rdiffManager) {
        connect(m_rdiffManager, SIGNAL(deltaJobCompleted(SnapshotJob*)), this,
                SLOT(onRdiffDeltaJobCompleted(SnapshotJob*)), Qt::QueuedConnection);
        connect(m_rdiffManager, SIGNAL(deltaJobsCompleted(SnapshotJobList)), this,
                SLOT(onRdiffDeltaJobsCompleted(SnapshotJobList)), Qt::QueuedConnection);
    }
    if (m_uploadManager) {
        const QMetaObject* uploads = m_uploadManager->metaObject();
        const int addJobs = uploads->indexOfMethod(QMetaObject::normalizedSignature("addJobs(SnapshotJobList)").constData());
        if (addJobs >= 0)
            m_addJobs = uploads->method(addJobs);
        else
            qWarning() << uploads->className() << "has no addJobs(SnapshotJobList) for the backup";
        connect(m_uploadManager, SIGNAL(partCompleted(qulonglong)), this, SLOT(onUploadPartCompleted(qulonglong)),
                Qt::QueuedConnection);
        connect(m_uploadManager, SIGNAL(jobCompleted(SnapshotJob*)), this, SLOT(onUploadJobCompleted(SnapshotJob*)),
                Qt::QueuedConnection);
        connect(m_uploadManager, SIGNAL(jobsCompleted(SnapshotJobList)), this,
                SLOT(onUploadJobsCompleted(SnapshotJobList)), Qt::QueuedConnection);
        connect(m_uploadManager, SIGNAL(batchError(SnapshotJobList, uint, QByteArray)), this,
                SLOT(onUploadBatchError(SnapshotJobList, uint, QByteArray)), Qt::QueuedConnection);
    }
}

void BackupUploadState::prepareJobs()
{
    const SnapshotJobList jobs = m_managerWorker->snapshotData().snapshotJobs;
    if (jobs.isEmpty()) {
        m_managerWorker->switchToState(BackupStateId::FinishSnapshot);
        return;
    }
    SnapshotJobList deltaJobs;
    SnapshotJobList wholeJobs;
    for (SnapshotJob* job : jobs)
        (job->mode == SnapshotMode::Delta ? deltaJobs : wholeJobs).append(job);
    if (!deltaJobs.isEmpty() && m_managerWorker->services().addDeltaJobs) {
        for (const SnapshotJob* job : qAsConst(deltaJobs))
            m_withRdiff.insert(job);
        m_managerWorker->services().addDeltaJobs(deltaJobs);
    }
    if (!wholeJobs.isEmpty())
        addJobsToUpload(wholeJobs);
    // After the jobs are on their way: it is held back until the answer's handling ends anyway.
    m_managerWorker->sendNotice(IpcMessageType::BackupInProgress,
                                IpcDataSerializator::makeBackupInProgress(static_cast<quint32>(jobs.size())));
}

void BackupUploadState::addJobsToUpload(const SnapshotJobList& jobs)
{
    if (m_uploadManager && !m_addJobs.invoke(m_uploadManager, Qt::DirectConnection, Q_ARG(SnapshotJobList, jobs)))
        qWarning() << "Could not hand" << jobs.size() << "jobs to the upload manager";
}

void BackupUploadState::cleanRdiffFiles(SnapshotJob* job)
{
    // Only the service's own temporary files; the job's fileName is the user's and stays. A file
    // already gone makes the removal fail, which is all a check before it would tell.
    m_managerWorker->removeTemporaryFile(job->signName);
    if (job->mode == SnapshotMode::Delta && !job->ignoreDelta)
        m_managerWorker->removeTemporaryFile(job->deltaName);
}

bool BackupUploadState::finishJob(SnapshotJob* job)
{
    SnapshotJobList& jobs = m_managerWorker->snapshotData().snapshotJobs;
    if (!job || !jobs.contains(job)) {
        qWarning() << "Report for a job that is not in the batch";
        return false;
    }
    cleanRdiffFiles(job);
    updateFinishedJob(job);
    m_withRdiff.remove(job);
    jobs.removeOne(job);
    delete job;
    return true;
}

void BackupUploadState::storeProgress(int percent, qint64 remaining)
{
    m_lastProgress = percent;
    m_lastRemainingTime = remaining;
    m_managerWorker->setLastJobData(LastJobKey::Progress, percent);
    m_managerWorker->setLastJobData(LastJobKey::EstimatedTime, QVariant::fromValue<qint64>(remaining));
}

void BackupUploadState::updateFinishedJob(SnapshotJob* job)
{
    BackupSnapshotData& snapshot = m_managerWorker->snapshotData();
    if (!job->allPartsRequested) {
        // What was never stored still counts as dealt with, so progress ends at 100.
        quint64 notUploaded = job->actualSize;
        if (!job->parts.isEmpty() && job->partSize != 0)
            notUploaded = static_cast<quint64>(job->partSize) * static_cast<quint64>(job->parts.size());
        snapshot.updateProgress(notUploaded);
        const int percent = Utils::roundDtoI(snapshot.progress);
        if (percent != m_lastProgress || snapshot.estimatedTime != m_lastRemainingTime)
            storeProgress(percent, snapshot.estimatedTime);
    }
    if (job->errorCode != 0)
        ++snapshot.failedFiles;
    else
        ++snapshot.completedFiles;
    const int done = snapshot.completedFiles + snapshot.failedFiles;
    m_managerWorker->setLastJobData(LastJobKey::CompletedFiles, done);
    m_managerWorker->sendNotice(IpcMessageType::BackupUploadProgress,
                                IpcDataSerializator::makeBackupUploadProgress(m_lastProgress, m_lastRemainingTime, done));
}

void BackupUploadState::switchWhenBatchDone()
{
    if (m_active && m_managerWorker->snapshotData().snapshotJobs.isEmpty())
        m_managerWorker->switchToState(BackupStateId::Index);
}

bool BackupUploadState::endsBatch(const SnapshotJobList& jobs) const
{
    const SnapshotJobList& left = m_managerWorker->snapshotData().snapshotJobs;
    if (!m_active || left.isEmpty())
        return false;
    for (SnapshotJob* job : left) {
        if (!jobs.contains(job))
            return false;
    }
    return true;
}

void BackupUploadState::onUploadPartCompleted(qulonglong partSize)
{
    if (!m_active)
        return;
    BackupSnapshotData& snapshot = m_managerWorker->snapshotData();
    snapshot.updateProgress(partSize);
    const int percent = Utils::roundDtoI(snapshot.progress);
    if (percent == m_lastProgress && snapshot.estimatedTime == m_lastRemainingTime)
        return;
    storeProgress(percent, snapshot.estimatedTime);
    m_managerWorker->sendNotice(
        IpcMessageType::BackupUploadProgress,
        IpcDataSerializator::makeBackupUploadProgress(percent, m_lastRemainingTime,
                                                      snapshot.completedFiles + snapshot.failedFiles));
}

void BackupUploadState::onRdiffDeltaJobCompleted(SnapshotJob* job)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_managerWorker);
    m_withRdiff.remove(job);
    if (job && job->errorCode != 0)
        finishJob(job);
    else if (job && m_managerWorker->snapshotData().snapshotJobs.contains(job) && m_uploadManager)
        QMetaObject::invokeMethod(m_uploadManager, "addJob", Qt::DirectConnection, Q_ARG(SnapshotJob*, job));
    switchWhenBatchDone();
}

void BackupUploadState::onRdiffDeltaJobsCompleted(SnapshotJobList jobList)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_managerWorker);
    SnapshotJobList ready;
    for (SnapshotJob* job : jobList) {
        m_withRdiff.remove(job);
        if (job->errorCode != 0)
            finishJob(job);
        else if (m_managerWorker->snapshotData().snapshotJobs.contains(job))
            ready.append(job);
    }
    if (m_managerWorker->snapshotData().snapshotJobs.isEmpty()) {
        switchWhenBatchDone();
        return;
    }
    if (!ready.isEmpty())
        addJobsToUpload(ready);
}

void BackupUploadState::onUploadJobCompleted(SnapshotJob* job)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_managerWorker);
    // The next request first; this job's count and clean-up go out right after it.
    if (endsBatch({job}))
        m_managerWorker->sendPreparedBatch();
    finishJob(job);
    switchWhenBatchDone();
}

void BackupUploadState::onUploadJobsCompleted(SnapshotJobList jobList)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_managerWorker);
    if (endsBatch(jobList))
        m_managerWorker->sendPreparedBatch();
    for (SnapshotJob* job : jobList)
        finishJob(job);
    switchWhenBatchDone();
}

void BackupUploadState::onUploadBatchError(SnapshotJobList batch, uint errorCode, QByteArray response)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_managerWorker);
    {
        QDebug warning = qWarning().nospace().noquote();
        warning << "Batch failed: " << "httpError: " << errorCode << " response: " << Utils::loggableBody(response)
                << " Batch jobs: ";
        for (const SnapshotJob* job : batch)
            warning << job;
    }
    for (SnapshotJob* job : batch) {
        if (!m_managerWorker->snapshotData().snapshotJobs.contains(job))
            continue;
        job->errorCode = BATCH_ERROR_CODE;
        finishJob(job);
    }
    switchWhenBatchDone();
}
