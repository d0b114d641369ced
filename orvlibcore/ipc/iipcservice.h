#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include "ipc/ipcmessage.h"

class IIpcClient;
class IIpcServer;
#include "ipc/iipcsocket.h"

// Listening endpoint of the service: one client object per accepted connection, identified by
// its socket id (1, 2, ... never reused). A client counts as connected once its handshake is
// done; closed clients are removed by a 200 ms maintenance tick. A connection that has not
// completed its handshake is closed after a bound ("ipc/handshake_timeout_ms"), and at most
// "ipc/max_pending_handshakes" wait at once: a new one closes the oldest waiting one, so idle
// connections cannot hold memory for ever nor keep a real client out.
class IIpcService : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAINTENANCE_INTERVAL_MS = 200;
    static constexpr int DEFAULT_HANDSHAKE_TIMEOUT_MS = 10000;
    static constexpr int DEFAULT_MAX_PENDING_HANDSHAKES = 64;

    ~IIpcService() override;

    IIpcServer* server() const { return m_server; }
    int clientCount() const { return m_clients.size(); }
    IIpcClient* getClient(uint clientId) const;
    // Values below 1 keep the current ones.
    void setHandshakeLimits(int timeoutMs, int maxPending);
    int pendingHandshakes() const { return m_pending.size(); }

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
    struct PendingHandshake
    {
        IIpcClient* client;
        qint64 acceptedAtMs;
    };
    void dropPending(IIpcClient* client);
    void closePendingPastBound();

    IIpcServer* m_server;
    QList<IIpcClient*> m_clients;
    QTimer m_maintenanceTimer;
    bool m_signalsConnected = false;
    // Accepted connections without a completed handshake, oldest first.
    QList<PendingHandshake> m_pending;
    QElapsedTimer m_clock;
    int m_handshakeTimeoutMs = DEFAULT_HANDSHAKE_TIMEOUT_MS;
    int m_maxPending = DEFAULT_MAX_PENDING_HANDSHAKES;
    int m_closedUnfinished = 0; // since the last log line
};
