#include "restore/states/restorestateworking.h"

#include <QDebug>
#include <QMetaObject>

#include <cmath>
#include <limits>
#include <utility>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcrecordkeys.h"
#include "lastjob/lastjobkeys.h"
#include "lastjob/lastjobmanager.h"
#include "restore/restorefileplacer.h"
#include "restore/restoreintegritychecker.h"
#include "restore/restoreintegritycheckerworker.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreresultcode.h"
#include "restore/restoretargetpaths.h"
#include "restore/restoreversiongetter.h"
#include "restore/restoreversionpatcher.h"
#include "sleep/appsleepmanager.h"

RestoreStateWorking::RestoreStateWorking(RestoreManagerWorker* worker)
    : QObject(nullptr)
    , m_clientCommunicator(worker->services().clientCommunicator)
    , m_worker(worker)
{
    // Looked up once: a restore sends a notice per file.
    if (m_clientCommunicator) {
        const QMetaObject* meta = m_clientCommunicator->metaObject();
        m_sendMessage = meta->method(meta->indexOfMethod("sendMessage(IpcMessage)"));
    }
    qRegisterMetaType<RestoreJob*>("RestoreJob*");
    qRegisterMetaType<IpcMessage>("IpcMessage");
}

RestoreStateWorking::~RestoreStateWorking()
{
    // Deleted with the thread's end while a restore may run: no exit step, but nothing left.
    deleteHelpers();
    dropUnfinishedJobs();
}

void RestoreStateWorking::dropUnfinishedJobs()
{
    // Jobs with the rdiff worker stay its until it reports them; the others are only ours.
    for (RestoreJob* job : qAsConst(m_liveJobs)) {
        if (!m_patching.contains(job))
            delete job;
    }
    m_liveJobs.clear();
    m_patching.clear();
    m_toPrepare.clear();
    m_nextToPrepare = 0;
    m_targets.reset();
    m_jobsAhead = 0;
}

void RestoreStateWorking::onEnter()
{
    if (AppSleepManager* sleep = m_worker->services().sleepGuard())
        sleep->setAutoSleepDisabled();
    m_lastPercent = 0;
    m_targetFolders = std::make_unique<RestoreTargetFolders>();
    m_fileMaker = std::make_unique<RestoreFileMaker>(m_targetFolders.get(),
                                                     [this](RestoreJob* job, quint32 code) { onJobPlaced(job, code); });
    m_targetFolders->setFileMaker(m_fileMaker.get());
    m_jobsHandedIn = 0;
    m_jobsAhead = 0;
    m_versionGetter = new RestoreVersionGetter(m_worker, m_targetFolders.get());
    m_versionPatcher = new RestoreVersionPatcher(m_worker->services().rdiffManager);
    m_integrityChecker = new RestoreIntegrityChecker(nullptr);
    if (LastJobManager* lastJob = m_worker->services().lastJob())
        lastJob->beginLastJob({{LastJobKey::JobId, m_worker->snapshotData().jobId},
                               {LastJobKey::JobType, LastJobValue::JobTypeRestore},
                               {LastJobKey::State, LastJobValue::StateInProgress}});
    if (m_clientCommunicator)
        connect(m_clientCommunicator,
                SIGNAL(restoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)), this,
                SLOT(onRestoreStartWhileRunning()), Qt::QueuedConnection);

    const RestoreSnapshotData& data = m_worker->snapshotData();
    qInfo() << "Restore started: job" << data.jobId << "files" << data.files.size() << "device" << data.deviceId
            << "location" << data.location << "structure" << data.preserveFileStruct;
    // Taken over whole; freed once the last of them is made into a job.
    RestoreFileDataList files = std::move(m_worker->snapshotData().files);
    m_worker->snapshotData().files.clear();
    processFilesToJobs(std::move(files));
    if (m_worker->currentState() != this)
        return;
    setLastJobData(LastJobKey::NumFiles, uint(m_filesCount));
    setLastJobData(LastJobKey::TotalSize, qulonglong(m_totalSize));

    connect(m_versionGetter, &RestoreVersionGetter::jobDataDownloaded, this, &RestoreStateWorking::updateProgress,
            Qt::DirectConnection);
    connect(m_versionGetter, &RestoreVersionGetter::jobProcessed, this, &RestoreStateWorking::onVersionGetProcessed,
            Qt::DirectConnection);
    connect(m_versionPatcher, &RestoreVersionPatcher::jobProcessed, this, &RestoreStateWorking::onVersionPatchProcessed,
            Qt::DirectConnection);
    // The checker reports from its own thread; the counters live in this one.
    connect(m_integrityChecker, &RestoreIntegrityChecker::jobProcessed, this, &RestoreStateWorking::onIntegrityChecked,
            Qt::QueuedConnection);
    // After the getter's own connection: the next jobs are made once it handled the answer and
    // sent what follows it.
    if (QObject* backend = m_worker->services().backendCommunicator)
        connect(backend, SIGNAL(backupDownloadFileResponse(uint, QByteArray)), this, SLOT(onPartListAnswered()),
                Qt::QueuedConnection);
    // The first part lists go out now, not on the next tick, and before the request's records
    // are freed as this returns.
    update();
}

void RestoreStateWorking::updateSoon()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_worker->currentState() == this)
                update();
        },
        Qt::QueuedConnection);
}

void RestoreStateWorking::onExit()
{
    if (AppSleepManager* sleep = m_worker->services().sleepGuard())
        sleep->setAutoSleepEnabled();
    if (m_clientCommunicator)
        disconnect(m_clientCommunicator, nullptr, this, nullptr);
    if (QObject* backend = m_worker->services().backendCommunicator)
        disconnect(backend, nullptr, this, nullptr);
    deleteHelpers();
    dropUnfinishedJobs();
}

void RestoreStateWorking::deleteHelpers()
{
    delete m_versionGetter;
    m_versionGetter = nullptr;
    delete m_versionPatcher;
    m_versionPatcher = nullptr;
    delete m_integrityChecker;
    m_integrityChecker = nullptr;
    // After the getter, which gives back the files it took; before the folders they are in.
    if (m_fileMaker && !m_fileMaker->stop()) {
        // Its thread hangs in a file operation: what it holds must stay valid under it.
        // Late codes are not taken (m_placing is emptied); a job found gone is finished
        // through the folders, which stay with it.
        (void)m_fileMaker.release();
        (void)m_targetFolders.release();
        for (RestoreJob* job : qAsConst(m_placing))
            m_liveJobs.remove(job);
    }
    m_fileMaker.reset();
    m_placing.clear();
    m_placingTargets.clear();
    m_heldBack.clear();
    m_targetFolders.reset();
}

void RestoreStateWorking::processFilesToJobs(RestoreFileDataList files)
{
    const RestoreSnapshotData& data = m_worker->snapshotData();
    setLastJobData(LastJobKey::DeviceName, data.deviceName);
    if (files.isEmpty()) {
        m_worker->switchToState(RestoreStateId::Idle);
        return;
    }
    // Counted whole before any job is made: the desktop hears the number first, and the restore
    // ends only once that many files have.
    for (const RestoreFileData& file : qAsConst(files)) {
        const int action = file.value(RestoreFileDataField::Action).toInt();
        if (action != 0 && action != 1)
            continue;
        ++m_filesCount;
        m_totalSize += file.value(RestoreFileDataField::Size).toULongLong();
    }
    m_targets = std::make_unique<RestoreTargetPaths>(data.location, data.preserveFileStruct, m_tagManager);
    m_liveJobs.reserve(files.size());
    m_versionGetter->reserve(files.size());
    m_toPrepare = std::move(files);
    m_nextToPrepare = 0;
    QList<RestoreJob*> refused;
    prepareJobs(JOBS_AHEAD, &refused);
    sendMessage(IpcMessage(toCode(IpcMessageType::RestoreInProgress), IpcDataSerializator::makeBackupInProgress(m_filesCount)));
    // Counted after the announcement, so the desktop sees them as finished files of this restore.
    for (RestoreJob* job : qAsConst(refused)) {
        updateProgress(job->size);
        finishJobProcedure(job, false);
    }
}

void RestoreStateWorking::prepareJobs(int wanted, QList<RestoreJob*>* refused)
{
    int handed = 0;
    // Read in order: taking the first of a vector moved all the rest each time, which grew with
    // the square of the number of files.
    while (handed < wanted && m_nextToPrepare < m_toPrepare.size()) {
        const RestoreFileData& file = m_toPrepare.at(m_nextToPrepare++);
        const QString path = file.value(RestoreFileDataField::FilePath).toString();
        const int action = file.value(RestoreFileDataField::Action).toInt();
        if (action != 0 && action != 1) {
            qWarning().noquote() << "Skipped: Unrecognized action for file: " + path;
            continue;
        }
        auto* job = new RestoreJob;
        job->action = quint8(action);
        job->snapshotDate = file.value(RestoreFileDataField::SnapshotDate).toUInt();
        job->fileName = path;
        job->size = file.value(RestoreFileDataField::Size).toULongLong();
        job->sha256 = file.value(RestoreFileDataField::Sha256).toString();
        job->targetFileName = m_targets->targetFor(path, &job->targetRoot);
        m_liveJobs.insert(job);
        if (job->targetFileName.isEmpty()) {
            qWarning().noquote() << "Restore target refused for file: " + path;
            job->error = RestoreResultCode::BadTarget;
        } else {
            // Its folders are made now, without following links, so the download lands where it is placed.
            job->error = RestoreFilePlacer::prepareTarget(job, m_targetFolders.get());
        }
        if (job->error != 0) {
            if (refused) {
                refused->append(job);
            } else {
                updateProgress(job->size);
                finishJobProcedure(job, false);
            }
            continue;
        }
        m_versionGetter->addJob(job);
        m_fileMaker->add(job, ++m_jobsHandedIn);
        ++handed;
    }
    m_jobsAhead += handed;
    if (m_nextToPrepare >= m_toPrepare.size()) {
        m_toPrepare = RestoreFileDataList();
        m_nextToPrepare = 0;
        m_targets.reset();
    }
    // The next files are on their way before their part lists are asked for.
    m_fileMaker->topUp();
}

void RestoreStateWorking::onPartListAnswered()
{
    if (m_worker->currentState() != this)
        return;
    if (m_jobsAhead > 0)
        --m_jobsAhead;
    if (m_jobsAhead < JOBS_AHEAD && m_nextToPrepare < m_toPrepare.size()) {
        prepareJobs(JOBS_AHEAD - m_jobsAhead);
        // Handed in after the getter's pass of this answer: asked for now, not on the next tick.
        m_versionGetter->update();
    }
}

void RestoreStateWorking::update()
{
    if (m_completed + m_failed != m_filesCount) {
        if (m_nextToPrepare < m_toPrepare.size())
            prepareJobs(JOBS_PER_TICK);
        m_versionGetter->update();
        m_versionPatcher->update();
        return;
    }
    const QDateTime finished = QDateTime::currentDateTime();
    if (LastJobManager* lastJob = m_worker->services().lastJob())
        lastJob->setLastJobData({{LastJobKey::TimeFinished, finished},
                                 {LastJobKey::NumErrors, uint(m_failed)},
                                 {LastJobKey::State, LastJobValue::StateCompleted}});
    const IpcMessage done(toCode(IpcMessageType::RestoreCompleted),
                          IpcDataSerializator::makeRestoreCompleted(m_completed, finished, m_worker->snapshotData().errorCode));
    qInfo() << "Restore finished:" << m_completed << "completed," << m_failed << "failed";
    m_filesCount = 0;
    m_totalSize = 0;
    m_completed = 0;
    m_failed = 0;
    m_bytesCounted = 0;
    m_bytesSinceLastFinish = 0;
    m_lastRemainingTime = -1;
    m_startTime = QDateTime();
    // Idle first: a desktop that answers the notice with its next start at once is heard.
    m_worker->switchToState(RestoreStateId::Idle);
    sendMessage(done);
}

void RestoreStateWorking::onVersionGetProcessed(RestoreJob* job)
{
    if (job->error != 0) {
        qWarning().nospace() << "Restore job failed while downloading: " << job;
        finishJobProcedure(job, false);
        return;
    }
    if (job->versions.size() < 2) {
        // A small file's digest came with its download: checked here, without a trip to the
        // checker's thread and back.
        if (RestoreIntegrityCheckerWorker::checkDownloaded(job))
            onIntegrityChecked(job);
        else
            m_integrityChecker->addJob(job);
        return;
    }
    if (!holdBackForTarget(job, 0))
        moveAsideAndPatch(job);
}

void RestoreStateWorking::moveAsideAndPatch(RestoreJob* job)
{
    // Never patch over the user's file: when it cannot be moved aside the file fails here.
    job->error = RestoreFilePlacer::moveAside(job, m_targetFolders.get());
    if (job->error != 0) {
        qWarning().nospace() << "Restore job failed while moving the existing file aside: " << job;
        finishJobProcedure(job, false);
        return;
    }
    m_patching.insert(job);
    m_versionPatcher->addJob(job);
    m_versionPatcher->update(); // handed to the rdiff thread now, not on the next tick
}

void RestoreStateWorking::onVersionPatchProcessed(RestoreJob* job)
{
    if (!m_patching.remove(job))
        return;
    const qint64 d = qint64(job->size) - qint64(m_bytesSinceLastFinish);
    if (d > 0)
        updateProgress(quint64(d));
    if (job->error == 0) {
        m_integrityChecker->addJob(job);
        return;
    }
    qWarning().nospace() << "Restore job failed while patching: " << job;
    finishJobProcedure(job, true);
}

void RestoreStateWorking::onIntegrityChecked(RestoreJob* job)
{
    if (job->error != 0)
        qWarning().nospace() << "Retore job failed integrity check: " << job;
    finishJobProcedure(job, job->versions.size() >= 2);
}

void RestoreStateWorking::finishJobProcedure(RestoreJob* job, bool afterPatch)
{
    if (m_fileMaker) {
        m_fileMaker->forget(job);
        // The usual file, of one part and no error, is put in place on the maker's thread.
        if (!afterPatch && job->error == 0 && job->versions.size() == 1 && m_fileMaker->place(job)) {
            m_placing.insert(job);
            ++m_placingTargets[job->targetFileName];
            return;
        }
        // Finishing one of deltas moves files at its target.
        if (job->versions.size() >= 2 && (job->error == 0 || afterPatch) && holdBackForTarget(job, afterPatch ? 2 : 1))
            return;
    }
    jobFinished(job, RestoreFilePlacer::finish(job, afterPatch, m_targetFolders.get()));
}

bool RestoreStateWorking::holdBackForTarget(RestoreJob* job, int step)
{
    if (!m_placingTargets.contains(job->targetFileName))
        return false;
    m_heldBack[job->targetFileName].append({job, step});
    return true;
}

void RestoreStateWorking::onJobPlaced(RestoreJob* job, quint32 code)
{
    if (!m_placing.remove(job))
        return;
    const QString target = job->targetFileName;
    jobFinished(job, code);
    const auto count = m_placingTargets.find(target);
    if (count == m_placingTargets.end() || --count.value() > 0)
        return;
    m_placingTargets.erase(count);
    // What waited for the target goes on, in the order it came; a step may hold it back again.
    const QList<HeldBack> waiting = m_heldBack.take(target);
    for (const HeldBack& held : waiting) {
        if (held.step == 0)
            moveAsideAndPatch(held.job);
        else
            finishJobProcedure(held.job, held.step == 2);
    }
}

void RestoreStateWorking::jobFinished(RestoreJob* job, quint32 code)
{
    if (code == RestoreResultCode::MoveFailed && job->error == 0)
        qWarning().nospace() << "Restore job failed while putting the file in place: " << job;
    updateFinishedJob(code);
    if (m_totalSize == 0)
        updateProgress(0);
    m_liveJobs.remove(job);
    delete job;
    // The last file ends the restore now rather than on the next tick. Queued: this may run
    // inside a helper that the end deletes.
    if (m_completed + m_failed == m_filesCount)
        updateSoon();
}

void RestoreStateWorking::updateFinishedJob(quint32 code)
{
    if (code != 0) {
        ++m_failed;
        quint32& first = m_worker->snapshotData().errorCode;
        if (first == 0)
            first = code;
        setLastJobData(LastJobKey::NumErrors, uint(m_failed));
    } else {
        ++m_completed;
    }
    setLastJobData(LastJobKey::CompletedFiles, uint(m_completed + m_failed));
    // Byte counts of parallel downloads and patch corrections are not exact per file; the last
    // file must still show the whole restore done.
    if (m_completed + m_failed == m_filesCount && (m_lastPercent != 100 || m_lastRemainingTime != 0)) {
        m_lastPercent = 100;
        m_lastRemainingTime = 0;
        setLastJobData(LastJobKey::Progress, uint(m_lastPercent));
        setLastJobData(LastJobKey::EstimatedTime, m_lastRemainingTime);
    }
    sendMessage(IpcMessage(toCode(IpcMessageType::RestoreProgress),
                           IpcDataSerializator::makeRestoreProgress(m_lastPercent, m_lastRemainingTime, m_completed + m_failed)));
    m_bytesSinceLastFinish = 0;
}

void RestoreStateWorking::updateProgress(quint64 dataSize)
{
    m_bytesCounted += dataSize;
    m_bytesSinceLastFinish += dataSize;
    qint64 remaining = m_lastRemainingTime;
    // In UTC: only the seconds between two instants are wanted, and local time looks up the
    // time zone file on every call.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_startTime.isValid()) {
        const qint64 s = m_startTime.secsTo(now);
        if (s > 0) {
            const double rate = double(m_bytesCounted) / double(s);
            if (rate > 0) {
                const quint64 left = m_totalSize > m_bytesCounted ? m_totalSize - m_bytesCounted : 0;
                const double secs = std::ceil(double(left) / rate);
                remaining = secs > 0 && secs <= double(std::numeric_limits<qint32>::max()) ? qint64(secs) : 0;
            }
        }
    } else {
        m_startTime = now;
    }
    double ratio = 0;
    if (m_totalSize != 0)
        ratio = double(m_bytesCounted) / double(m_totalSize);
    else if (m_filesCount != 0)
        ratio = double(m_completed + m_failed) / double(m_filesCount);
    const quint32 percent = quint32(std::min(100.0, std::floor(ratio * 100)));
    if (percent == m_lastPercent && remaining == m_lastRemainingTime)
        return;
    m_lastPercent = percent;
    m_lastRemainingTime = remaining;
    setLastJobData(LastJobKey::Progress, uint(percent));
    setLastJobData(LastJobKey::EstimatedTime, remaining);
    sendMessage(IpcMessage(toCode(IpcMessageType::RestoreProgress),
                           IpcDataSerializator::makeRestoreProgress(percent, remaining, m_completed + m_failed)));
}

void RestoreStateWorking::onRestoreStartWhileRunning()
{
    // The desktop runs one restore at a time and the request has no reply to refuse it with.
    qWarning() << "Restore request ignored while a restore is running";
}

void RestoreStateWorking::sendMessage(const IpcMessage& message)
{
    // Called here, not queued to the communicator's thread: it only queues the message to its
    // worker, so a notice costs one hop instead of two through the main thread.
    if (m_clientCommunicator)
        m_sendMessage.invoke(m_clientCommunicator, Qt::DirectConnection, Q_ARG(IpcMessage, message));
}

void RestoreStateWorking::setLastJobData(int key, const QVariant& value)
{
    if (LastJobManager* lastJob = m_worker->services().lastJob())
        lastJob->setLastJobData(key, value);
}
