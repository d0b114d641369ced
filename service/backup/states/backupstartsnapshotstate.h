#pragma once

#include <QByteArray>
#include <QObject>

#include "statemachine/istate.h"

class BackupManagerWorker;

// Opens the snapshot with the back end. An unfinished snapshot the back end still holds is
// completed first (a few rounds at most); a snapshot that cannot be opened is given up and
// reported as completed with the error code.
class BackupStartSnapshotState : public QObject, public IState
{
    Q_OBJECT
public:
    // Rounds of completing a stale snapshot before the start is given up.
    static constexpr int MAX_STALE_SNAPSHOT_ROUNDS = 3;
    static constexpr uint SNAPSHOT_ALREADY_OPEN = 0x7000004;

    explicit BackupStartSnapshotState(BackupManagerWorker* worker);

    void update() override;
    void onEnter() override;
    void onExit() override;

private slots:
    void onBackupSnapshotStartResponse(uint errorCode, QByteArray response);
    void onBackupSnapshotCompleteResponse(uint errorCode, QByteArray response);

private:
    void discardCurSnapshot(quint32 errorCode);
    void connectSignalSlots();
    void disconnectSignalSlots();
    void startSnapshot();

    QObject* m_backendCommunicator;
    BackupManagerWorker* m_stateMachine;
    int m_staleRounds = 0;
};
