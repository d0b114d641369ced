#include "backup/states/backupfinishsnapshotstate.h"

#include <QDateTime>
#include <QDebug>

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "ipc/ipcdataserializator.h"

BackupFinishSnapshotState::BackupFinishSnapshotState(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_backendCommunicator(worker->services().backendCommunicator)
    , m_stateMachine(worker)
{
}

void BackupFinishSnapshotState::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupFinishSnapshotState::onEnter()
{
    connectSignalSlots();
    m_stateMachine->callBackend("backupSnapshotComplete");
}

void BackupFinishSnapshotState::onExit()
{
    m_stateMachine->setAutoSleepEnabled();
    disconnectSignalSlots();
}

void BackupFinishSnapshotState::connectSignalSlots()
{
    if (m_backendCommunicator)
        connect(m_backendCommunicator, SIGNAL(backupSnapshotCompleteResponse(uint, QByteArray)), this,
                SLOT(onBackupSnapshotCompleteResponse(uint, QByteArray)), Qt::QueuedConnection);
}

void BackupFinishSnapshotState::disconnectSignalSlots()
{
    if (m_backendCommunicator)
        disconnect(m_backendCommunicator, nullptr, this, nullptr);
}

void BackupFinishSnapshotState::onBackupSnapshotCompleteResponse(uint errorCode, QByteArray response)
{
    qWarning() << "Snapshot complete answered:" << errorCode;
    qWarning() << response;
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    const QDateTime now = QDateTime::currentDateTime();
    m_stateMachine->setLastJobData({{LastJobKey::TimeFinished, now},
                                    {LastJobKey::NumErrors, snapshot.failedFiles},
                                    {LastJobKey::State, LastJobValue::StateCompleted}});
    // A snapshot the back end did not close is not a success, even when every file went up.
    const quint32 reported = snapshot.errorCode != 0 ? snapshot.errorCode : errorCode;
    m_stateMachine->sendNotice(
        IpcMessageType::BackupCompleted,
        IpcDataSerializator::makeBackupCompleted(static_cast<quint32>(snapshot.completedFiles), now, reported));
    snapshot.reset();
    m_stateMachine->switchToState(BackupStateId::Idle);
}
