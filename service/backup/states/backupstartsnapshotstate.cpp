#include "backup/states/backupstartsnapshotstate.h"

#include <QDateTime>
#include <QDebug>

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "ipc/ipcdataserializator.h"
#include "tracking/trackingmanager.h"
#include "communication/backendreplyreader.h"
#include "utils/utils.h"

BackupStartSnapshotState::BackupStartSnapshotState(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_backendCommunicator(worker->services().backendCommunicator)
    , m_stateMachine(worker)
{
}

void BackupStartSnapshotState::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupStartSnapshotState::onEnter()
{
    m_staleRounds = 0;
    m_stateMachine->setAutoSleepDisabled();
    connectSignalSlots();
    startSnapshot();
}

void BackupStartSnapshotState::onExit()
{
    disconnectSignalSlots();
}

void BackupStartSnapshotState::connectSignalSlots()
{
    if (!m_backendCommunicator)
        return;
    connect(m_backendCommunicator, SIGNAL(backupSnapshotStartResponse(uint, QByteArray)), this,
            SLOT(onBackupSnapshotStartResponse(uint, QByteArray)), Qt::QueuedConnection);
}

void BackupStartSnapshotState::disconnectSignalSlots()
{
    if (m_backendCommunicator)
        disconnect(m_backendCommunicator, nullptr, this, nullptr);
}

void BackupStartSnapshotState::startSnapshot()
{
    m_stateMachine->callBackend("backupSnapshotStart",
                                Q_ARG(qulonglong, m_stateMachine->snapshotData().totalSize));
}

void BackupStartSnapshotState::onBackupSnapshotStartResponse(uint errorCode, QByteArray response)
{
    qWarning().noquote() << "Snapshot start answered:" << errorCode << Utils::loggableBody(response);
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    if (errorCode == 0) {
        snapshot.snapshotDate = BackendReplyReader::snapshotDate(response);
        m_stateMachine->beginLastJob({{LastJobKey::JobId, QVariant::fromValue<qint64>(snapshot.jobId)},
                                      {LastJobKey::JobType, LastJobValue::JobTypeBackup},
                                      {LastJobKey::State, LastJobValue::StateInProgress},
                                      {LastJobKey::NumFiles, snapshot.filesCount},
                                      {LastJobKey::TotalSize, QVariant::fromValue<quint64>(snapshot.totalSize)}});
        // The index state hashes and hands over the first batch inside this switch, so the
        // desktop hears of the start only once indexing is under way.
        m_stateMachine->switchToState(BackupStateId::Index);
        m_stateMachine->sendNotice(IpcMessageType::BackupIndexingStarted);
        return;
    }
    if (errorCode == SNAPSHOT_ALREADY_OPEN) {
        // A back end that keeps answering this would otherwise hold the backup forever.
        if (m_staleRounds >= MAX_STALE_SNAPSHOT_ROUNDS) {
            qWarning() << "Snapshot still open after" << m_staleRounds << "completions; giving up";
            discardCurSnapshot(errorCode);
            return;
        }
        ++m_staleRounds;
        connect(m_backendCommunicator, SIGNAL(backupSnapshotCompleteResponse(uint, QByteArray)), this,
                SLOT(onBackupSnapshotCompleteResponse(uint, QByteArray)), Qt::UniqueConnection);
        m_stateMachine->callBackend("backupSnapshotComplete");
        return;
    }
    discardCurSnapshot(errorCode);
}

void BackupStartSnapshotState::onBackupSnapshotCompleteResponse(uint errorCode, QByteArray response)
{
    qWarning().noquote() << "Completion of the open snapshot answered:" << errorCode << Utils::loggableBody(response);
    disconnect(m_backendCommunicator, SIGNAL(backupSnapshotCompleteResponse(uint, QByteArray)), this,
               SLOT(onBackupSnapshotCompleteResponse(uint, QByteArray)));
    if (errorCode != 0) {
        discardCurSnapshot(errorCode);
        if (TrackingManager* tracking = m_stateMachine->services().tracking())
            tracking->logError(QStringLiteral("Service"),
                               QStringLiteral("BackupStartSnapshotState::onBackupSnapshotCompleteResponse()"),
                               QStringLiteral("Error with snapshot complete response: %1").arg(errorCode));
        return;
    }
    startSnapshot();
}

void BackupStartSnapshotState::discardCurSnapshot(quint32 errorCode)
{
    m_stateMachine->snapshotData().reset();
    m_stateMachine->setAutoSleepEnabled();
    // Idle first: a desktop that answers the notice with its next start at once is heard.
    m_stateMachine->switchToState(BackupStateId::Idle);
    m_stateMachine->sendNotice(IpcMessageType::BackupCompleted,
                               IpcDataSerializator::makeBackupCompleted(0, QDateTime::currentDateTime(), errorCode));
}
