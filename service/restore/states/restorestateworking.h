#pragma once

#include <QObject>

#include "ipc/ipcmessagetypes.h"
#include "statemachine/istate.h"

class RestoreManagerWorker;

// Carries one restore request through to its end.
class RestoreStateWorking : public QObject, public IState
{
    Q_OBJECT
public:
    explicit RestoreStateWorking(RestoreManagerWorker* worker);
    ~RestoreStateWorking() override;

    void update() override;
    void onEnter() override;
    void onExit() override;

private slots:
    void onRestoreStartWhileRunning();

private:
    RestoreManagerWorker* m_worker;
    QObject* m_clientCommunicator;
};
