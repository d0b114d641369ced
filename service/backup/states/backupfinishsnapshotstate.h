#pragma once

#include <QByteArray>
#include <QObject>

#include "statemachine/istate.h"

class BackupManagerWorker;

// Closes the snapshot with the back end, records the outcome, tells the desktop the backup is
// over and returns the machine to idle.
class BackupFinishSnapshotState : public QObject, public IState
{
    Q_OBJECT
public:
    explicit BackupFinishSnapshotState(BackupManagerWorker* worker);

    void update() override;
    void onEnter() override;
    void onExit() override;

private slots:
    void onBackupSnapshotCompleteResponse(uint errorCode, QByteArray response);

private:
    void connectSignalSlots();
    void disconnectSignalSlots();

    QObject* m_backendCommunicator;
    BackupManagerWorker* m_stateMachine;
};
