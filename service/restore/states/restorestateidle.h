#pragma once

#include <QObject>

#include "ipc/ipcmessagetypes.h"
#include "statemachine/istate.h"

class IpcMessage;
class RestoreManagerWorker;

// Waits for a restore request from the desktop. Listens only while current, so a request that
// arrives during a restore reaches no slot here.
class RestoreStateIdle : public QObject, public IState
{
    Q_OBJECT
public:
    explicit RestoreStateIdle(RestoreManagerWorker* worker);
    ~RestoreStateIdle() override;

    void update() override {}
    void onEnter() override;
    void onExit() override;

public slots:
    void onRestoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                        RestoreFileDataList files, bool preserveFileStruct);

private:
    void sendMessage(const IpcMessage& message);

    RestoreManagerWorker* m_worker;
    QObject* m_clientCommunicator;
};
