#pragma once

#include <QObject>

#include "ipc/ipcmessage.h"

// One end of the local socket: frames out, frames in, connection events and client error codes
// (texts in ipc::CLIENT_ERRORS).
class IIpcSocket : public QObject
{
    Q_OBJECT
public:
    explicit IIpcSocket(QObject* parent = nullptr) : QObject(parent) {}
    ~IIpcSocket() override = default;

    virtual void close() {}
    virtual void connectToServer(const QString& name) { Q_UNUSED(name) }
    virtual void sendMessage(IpcMessage message) { Q_UNUSED(message) }
    // Told by the connection once a session key is in place (and when it is gone): before, only
    // frames of handshake size are taken in.
    virtual void setSessionOpen(bool open) { Q_UNUSED(open) }

    // 0 for a socket made by the desktop side; service-side sockets are numbered from 1.
    quint32 getId() const { return m_id; }

signals:
    void connected();
    void disconnected();
    void error(quint8 error);
    void messageReceived(IpcMessage message);

protected:
    quint32 m_id = 0;
};
