#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include "ipc/ipcmessage.h"

class IIpcClient;
class IIpcServer;
#include "ipc/iipcsocket.h"

// Listening endpoint of the service: one client object per accepted connection, identified by
// its socket id (1, 2, ... never reused). A client counts as connected once its handshake is
// done; closed clients are removed by a 200 ms maintenance tick.
class IIpcService : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAINTENANCE_INTERVAL_MS = 200;

    ~IIpcService() override;

    IIpcServer* server() const { return m_server; }
    int clientCount() const { return m_clients.size(); }
    IIpcClient* getClient(uint clientId) const;

public slots:
    // Listens on CoreSettings::ipcServerPath().
    virtual void listen();
    virtual void listen(const QString& name);
    virtual void close();
    virtual void closeClient(uint clientId);
    virtual void sendMessage(uint clientId, IpcMessage message);

signals:
    void clientConnected(uint clientId);
    void clientDisconnected(uint clientId);
    void clientError(uint clientId, quint8 error);
    void serverError(quint8 error);
    void messageReceived(uint clientId, IpcMessage message);

protected:
    explicit IIpcService(IIpcServer* server, QObject* parent = nullptr);

    virtual void connectSignalSlots();
    virtual void connectClientSignalSlots(IIpcClient* client);
    void processHandshake(IIpcClient* client, const IpcMessage& message);

protected slots:
    virtual void onError(quint8 error);
    virtual void onClientError(quint8 error);
    virtual void onClientDisconnected();
    virtual void onClientMessageReceived(IpcMessage message);
    void onNewConnection(IIpcSocket* socket);

private slots:
    void onMaintenanceTimeout();

private:
    IIpcServer* m_server;
    QList<IIpcClient*> m_clients;
    QTimer m_maintenanceTimer;
    bool m_signalsConnected = false;
};
