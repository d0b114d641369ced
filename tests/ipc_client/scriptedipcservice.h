#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "ipc/ipcmessage.h"

class IpcServiceQt;

// The service end of the IPC link for client tests: listens on a private socket name, keeps
// every decrypted message it receives and sends whatever a test scripts. stop() drops the
// listener and every link, as a service that exits would.
class ScriptedIpcService : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedIpcService(const QString& name, QObject* parent = nullptr);
    ~ScriptedIpcService() override;

    bool start();
    void stop();
    bool isListening() const;

    // Waits (event loop running) until at least count messages have arrived.
    bool waitForMessages(int count, int timeoutMs = 20000);
    bool waitForClient(int timeoutMs = 20000);
    const QList<IpcMessage>& received() const { return m_received; }
    QList<quint16> receivedTypes() const;
    void clearReceived() { m_received.clear(); }

    // To the most recently connected client.
    void send(const IpcMessage& message);
    void dropClient();

signals:
    void clientConnected();
    void messageArrived(IpcMessage message);

private:
    QString m_name;
    IpcServiceQt* m_service = nullptr;
    uint m_clientId = 0;
    QList<IpcMessage> m_received;
};
