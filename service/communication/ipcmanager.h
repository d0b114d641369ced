#pragma once

#include <QObject>

#include "ipc/ipcmessage.h"

class IIpcService;

// The service's end of the local socket. Accepts any number of connections but keeps one current
// desktop client: the last to finish its handshake. Only its messages are passed on and
// everything sent goes to it; with no current client, sent messages are dropped.
class IpcManager : public QObject
{
    Q_OBJECT
public:
    // Listens on CoreSettings::ipcServerPath(), or on serverName when given.
    explicit IpcManager(const QString& serverName = QString());
    ~IpcManager() override;

    quint32 currentClientId() const { return m_clientId; }
    IIpcService* service() const { return m_service; }

signals:
    void messageReceived(IpcMessage message);
    void clientConnected();
    void clientError(uchar error);
    void serverError(uchar error);
    void clientDisconnected();

public slots:
    void sendMessage(IpcMessage message);

private slots:
    void onMessageReceived(uint clientId, IpcMessage message);
    void onClientConnected(uint clientId);
    void onClientDisconnected(uint clientId);
    void onClientError(uint clientId, uchar error);
    void onServerError(uchar error);

private:
    IIpcService* m_service;
    quint32 m_clientId = 0;
};
