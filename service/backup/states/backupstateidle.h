#pragma once

#include <QObject>

#include "ipc/ipcmessagetypes.h"
#include "statemachine/istate.h"

class BackupManagerWorker;

// Waits for the desktop's request to back up a list of files. Listens only while current, so a
// request during a backup reaches nobody.
class BackupStateIdle : public QObject, public IState
{
    Q_OBJECT
public:
    explicit BackupStateIdle(BackupManagerWorker* worker);

    void update() override;
    void onEnter() override;
    void onExit() override;

private slots:
    void onBackupStartSnapshot(BackupFileDataList fileList, qlonglong jobId);

private:
    QObject* m_clientCommunicator;
    BackupManagerWorker* m_stateMachine;
};
