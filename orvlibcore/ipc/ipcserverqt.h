#pragma once

#include <QAbstractSocket>
#include <QLocalServer>

#include "ipc/iipcserver.h"
#include "ipc/ipcpeercredentials.h"

// QLocalServer reachable only by our own user: the socket is made user-only and every accepted
// peer must have our uid; any other peer is closed before it can send a byte of handshake.
class IpcServerQt : public IIpcServer
{
    Q_OBJECT
public:
    explicit IpcServerQt(QObject* parent = nullptr);
    ~IpcServerQt() override;

    void listen(const QString& name) override;
    void close() override;

    bool isListening() const;
    QString fullServerName() const;

    // Replaces how the peer's uid is read (tests use a fake one).
    void setPeerUidReader(IpcPeerCredentials::UidReader reader);

    static quint8 mapLocalServerError(QAbstractSocket::SocketError error);

private slots:
    void onNewConnection();

private:
    void reportServerError();

    QLocalServer* m_server;
    IpcPeerCredentials::UidReader m_peerUidReader;
};
