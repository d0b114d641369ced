#pragma once

#include <QObject>

#include "restore/restoreservices.h"
#include "restore/restoresnapshotdata.h"
#include "statemachine/istatemachine.h"

class QTimer;

namespace RestoreStateId {
enum Id : quint8 { Idle = 0, Working = 1 };
}

// The restore engine's state machine, living on the restore thread: an idle state waiting for a
// request and a working state carrying one through, driven by a 20 ms timer.
class RestoreManagerWorker : public QObject, public IStateMachine
{
    Q_OBJECT
public:
    static constexpr int UPDATE_INTERVAL_MS = 20;

    explicit RestoreManagerWorker(const RestoreServices& services);
    ~RestoreManagerWorker() override;

    RestoreSnapshotData& snapshotData() { return m_snapshotData; }
    const RestoreServices& services() const { return m_services; }

public slots:
    void onThreadStarted();
    void onThreadFinished();
    void onUpdateTimeout();

private:
    RestoreServices m_services;
    RestoreSnapshotData m_snapshotData;
    QTimer* m_updateTimer = nullptr;
};
