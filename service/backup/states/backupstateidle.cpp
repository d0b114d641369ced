#include "backup/states/backupstateidle.h"


#include <QDateTime>
#include <QDebug>

#include "backup/backupfiledata.h"
#include "backup/backupmanagerworker.h"
#include "ipc/ipcdataserializator.h"

BackupStateIdle::BackupStateIdle(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_clientCommunicator(worker->services().clientCommunicator)
    , m_stateMachine(worker)
{
}

void BackupStateIdle::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupStateIdle::onEnter()
{
    if (!m_clientCommunicator)
        return;
    connect(m_clientCommunicator, SIGNAL(backupStartSnapshot(BackupFileDataList, qlonglong)), this,
            SLOT(onBackupStartSnapshot(BackupFileDataList, qlonglong)), Qt::QueuedConnection);
}

void BackupStateIdle::onExit()
{
    if (m_clientCommunicator)
        disconnect(m_clientCommunicator, nullptr, this, nullptr);
}

void BackupStateIdle::onBackupStartSnapshot(BackupFileDataList fileList, qlonglong jobId)
{
    // A request queued before this state was left still arrives here.
    if (m_stateMachine->currentState() != this)
        return;
    // Nothing to back up, but the caller waits for the end of its backup: it ends at once with
    // nothing done and nothing failed, without a snapshot, and the engine stays idle.
    if (fileList.isEmpty()) {
        qWarning() << "Backup request names no file: answered as completed with none";
        m_stateMachine->sendNotice(IpcMessageType::BackupCompleted,
                                   IpcDataSerializator::makeBackupCompleted(0, QDateTime::currentDateTime(), 0));
        return;
    }
    QList<BackupFileData*> files;
    files.reserve(fileList.size());
    for (const BackupFileData& received : fileList) {
        // Only what the desktop is meant to give: a stray signature error key would drop the file.
        auto* record = new BackupFileData;
        record->insert(BackupFileDataField::AbsFileName, received.value(BackupFileDataField::AbsFileName));
        record->insert(BackupFileDataField::Size, received.value(BackupFileDataField::Size));
        files.append(record);
    }
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    snapshot.jobId = jobId;
    snapshot.setSnapshotFiles(files);
    m_stateMachine->switchToState(BackupStateId::StartSnapshot);
}
