#pragma once

#include <QMetaMethod>
#include <QObject>

#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "threading/orvworkerthread.h"

class ClientCommunicatorWorker;

// The service's side of the conversation with the desktop application. Its thread runs the IPC
// endpoint, the request dispatcher and every reply; its signals are emitted on that thread.
class ClientCommunicator : public QObject
{
    Q_OBJECT
public:
    ClientCommunicator();
    ~ClientCommunicator() override;

    // Opens the IPC endpoint (on CoreSettings::ipcServerPath() unless serverName is given).
    // The core calls it once every manager exists, so no request meets a missing one.
    void startListening(const QString& serverName = QString());

signals:
    void clientConnected();
    void clientError(uchar error);
    void serverError(uchar error);
    void clientDisconnected();
    void driveCurrentState();
    void backupStartSnapshot(BackupFileDataList fileList, qlonglong jobId);
    void restoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                      RestoreFileDataList files, bool preserveFileStruct);

public slots:
    // Callable from any thread; delivered to the current client in the order queued.
    void sendMessage(IpcMessage message);

private:
    ClientCommunicatorWorker* m_worker;
    QMetaMethod m_workerSend; // the worker's sendMessage, looked up once: a restore sends a notice per file
    OrvWorkerThread m_thread;
};
