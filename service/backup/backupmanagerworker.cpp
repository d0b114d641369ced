/*
 * Runs a backup as a set of states on the backup thread and gives those states their shared
 * services. Thread start builds the states and enters Idle; from then on the states switch the
 * machine themselves and work on the one snapshot kept here, while a timer ticks the current one.
 * Desktop notices and file removals pass through here so that a hold can delay them. Records
 * another thread may still touch are parked here until freeReleased().
 */
#include "backup/backupmanagerworker.h"

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <utility>

#include "backup/states/backupfinishsnapshotstate.h"
#include "backup/states/backupindexstate.h"
#include "backup/states/backupstartsnapshotstate.h"
#include "backup/states/backupstateidle.h"
#include "backup/states/backupuploadstate.h"
#include "ipc/ipcmessage.h"
#include "lastjob/lastjobmanager.h"
#include "sleep/appsleepmanager.h"
#include "upload/uploadmanager.h"

BackupManagerWorker::BackupManagerWorker(const BackupServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // Queued connections copy their arguments by registered type name; without these, the
    // string-based connects for record lists could not deliver.
    qRegisterMetaType<BackupFileDataList>("BackupFileDataList");
    qRegisterMetaType<QList<BackupFileData*>>("QList<BackupFileData*>");
    UploadManager::registerMetaTypes();
    m_uploadManager = m_services.uploadManager;
    if (!m_uploadManager) {
        m_uploadManager = new UploadManager();
        m_ownsUploadManager = true;
    }
}

BackupManagerWorker::~BackupManagerWorker()
{
    // States go while the worker's members still exist: the index state's destructor calls back
    // into releaseInFlight() and removeTemporaryFile().
    deleteStates();
    stopUploads();
    m_snapshotData.reset();
}

void BackupManagerWorker::stopUploads()
{
    // A manager handed in is only forgotten, never deleted. Clearing both fields makes a second
    // call harmless, as when the destructor follows BackupManager::stop().
    if (m_ownsUploadManager)
        delete m_uploadManager;
    m_ownsUploadManager = false;
    m_uploadManager = nullptr;
}

void BackupManagerWorker::initStates()
{
    addState(BackupStateId::Idle, new BackupStateIdle(this));
    addState(BackupStateId::StartSnapshot, new BackupStartSnapshotState(this));
    addState(BackupStateId::Index, new BackupIndexState(this));
    addState(BackupStateId::Upload, new BackupUploadState(this));
    addState(BackupStateId::FinishSnapshot, new BackupFinishSnapshotState(this));
}

void BackupManagerWorker::cleanStates()
{
    deleteStates();
}

void BackupManagerWorker::onThreadStarted()
{
    // Made here and not in the constructor, because a QTimer must be started and stopped in the
    // thread it lives in.
    m_updateTimer = new QTimer();
    connect(m_updateTimer, &QTimer::timeout, this, &BackupManagerWorker::onUpdateTimeout, Qt::DirectConnection);
    // Built on this thread too, so that queued replies to the states' slots are handled here. The
    // timer starts last, when there is a state to tick.
    initStates();
    switchToState(BackupStateId::Idle);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
}

void BackupManagerWorker::onThreadFinished()
{
    if (m_updateTimer) {
        m_updateTimer->stop();
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
    // The service is ending: no exit steps, so nothing is sent or requested any more.
    cleanStates();
    m_snapshotData.reset();
}

void BackupManagerWorker::onUpdateTimeout()
{
    if (m_currentState)
        m_currentState->update();
}

void BackupManagerWorker::sendNotice(IpcMessageType type, const QByteArray& payload)
{
    if (!m_services.clientCommunicator)
        return;
    const IpcMessage message(static_cast<quint16>(type), payload, 0);
    if (m_sideWorkHolds > 0)
        m_heldNotices.append(message);
    else
        postNotice(message);
}

void BackupManagerWorker::postNotice(const IpcMessage& message)
{
    // A direct call: sendMessage runs on the calling thread, before this returns.
    QMetaObject::invokeMethod(m_services.clientCommunicator, "sendMessage", Qt::DirectConnection,
                              Q_ARG(IpcMessage, message));
}

void BackupManagerWorker::removeTemporaryFile(const QString& path)
{
    // A signature kept in memory has no file, so its name arrives here empty.
    if (path.isEmpty())
        return;
    if (m_sideWorkHolds > 0)
        m_heldRemovals.append(path);
    else
        QFile::remove(path);
}

BackupManagerWorker::SideWorkHold::SideWorkHold(BackupManagerWorker* worker)
    : m_worker(worker)
{
    ++m_worker->m_sideWorkHolds;
}

BackupManagerWorker::SideWorkHold::~SideWorkHold()
{
    // Holds nest. When sendBatch() holds (1) and reaches itself again through prepareBatch() (2),
    // the inner end brings the count to 1 and sends nothing; the outer end brings it to 0 and lets
    // everything go.
    if (--m_worker->m_sideWorkHolds == 0)
        m_worker->releaseHeldSideWork();
}

void BackupManagerWorker::releaseHeldSideWork()
{
    // Notices first: they wake the client thread, which then works beside the removals.
    const QList<IpcMessage> notices = std::exchange(m_heldNotices, {});
    // The member list is already emptied, so a notice queued during this loop waits in a fresh
    // list and cannot disturb the iteration.
    for (const IpcMessage& message : notices)
        postNotice(message);
    const QStringList removals = std::exchange(m_heldRemovals, {});
    for (const QString& path : removals)
        QFile::remove(path);
}

void BackupManagerWorker::setLastJobData(int key, const QVariant& value)
{
    // With no store the value is dropped silently; a backup does not depend on it.
    if (LastJobManager* store = m_services.lastJob())
        store->setLastJobData(key, value);
}

void BackupManagerWorker::setLastJobData(const JobData& values)
{
    if (LastJobManager* store = m_services.lastJob())
        store->setLastJobData(values);
}

void BackupManagerWorker::beginLastJob(const JobData& values)
{
    if (LastJobManager* store = m_services.lastJob())
        store->beginLastJob(values);
}

void BackupManagerWorker::setAutoSleepDisabled()
{
    if (AppSleepManager* guard = m_services.sleepGuard())
        guard->setAutoSleepDisabled();
}

void BackupManagerWorker::setAutoSleepEnabled()
{
    if (AppSleepManager* guard = m_services.sleepGuard())
        guard->setAutoSleepEnabled();
}

void BackupManagerWorker::releaseInFlight(const QList<BackupFileData*>& records, const SnapshotJobList& jobs)
{
    // Ownership moves to the worker: the caller must forget these pointers without deleting them,
    // or freeReleased() would delete them twice.
    m_releasedRecords.append(records);
    m_releasedJobs.append(jobs);
}

void BackupManagerWorker::freeReleased()
{
    qDeleteAll(m_releasedRecords);
    m_releasedRecords.clear();
    qDeleteAll(m_releasedJobs);
    m_releasedJobs.clear();
}

bool BackupManagerWorker::sendPreparedBatch()
{
    // Before initStates() or after cleanStates() the lookup gives null, and the answer is false.
    auto* index = dynamic_cast<BackupIndexState*>(m_states.value(BackupStateId::Index));
    return index && index->sendPreparedBatch();
}

bool BackupManagerWorker::batchWithUploads() const
{
    const auto* upload = dynamic_cast<const BackupUploadState*>(m_states.value(BackupStateId::Upload));
    return upload && upload->batchWithUploads();
}

void BackupManagerWorker::callBackend(const char* method, QGenericArgument arg)
{
    if (!m_services.backendCommunicator)
        return;
    // Fails when no invokable method matches this name and argument; that is only logged, and the
    // caller is not told.
    if (!QMetaObject::invokeMethod(m_services.backendCommunicator, method, Qt::DirectConnection, arg))
        qWarning() << "Back-end call failed to start:" << method;
}
