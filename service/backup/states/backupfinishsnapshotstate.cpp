#include "backup/states/backupfinishsnapshotstate.h"

#include <QDateTime>
#include <QDebug>

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "ipc/ipcdataserializator.h"
#include "utils/utils.h"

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
    qWarning().noquote() << Utils::loggableBody(response);
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    const QDateTime now = QDateTime::currentDateTime();
    // A snapshot the back end did not close is not a success, even when every file went up, and
    // none of its files is backed up; a snapshot cut short leaves the files it never reached.
    // A desktop that asks later must learn that too.
    const quint32 reported = snapshot.errorCode != 0 ? snapshot.errorCode : errorCode;
    const int committed = errorCode == 0 ? snapshot.completedFiles : 0;
    const int errors = reported != 0 ? qMax(snapshot.failedFiles, snapshot.filesCount - committed) : snapshot.failedFiles;
    m_stateMachine->setLastJobData({{LastJobKey::TimeFinished, now},
                                    {LastJobKey::NumErrors, errors},
                                    {LastJobKey::ErrorCode, reported},
                                    {LastJobKey::State, reported == 0 ? LastJobValue::StateCompleted
                                                                      : LastJobValue::StateFailed}});
    snapshot.reset();
    // Idle first: a desktop that answers the notice with its next start at once is heard.
    m_stateMachine->switchToState(BackupStateId::Idle);
    m_stateMachine->sendNotice(IpcMessageType::BackupCompleted,
                               IpcDataSerializator::makeBackupCompleted(static_cast<quint32>(committed), now, reported));
}
