#pragma once

#include <memory>

#include <QObject>

#include "crypto/icipher.h"
#include "ipc/ipcmessage.h"
#include "threading/piecepipeline.h"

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
    // A frame whose payload the pipeline is still making: its pieces (pieceBytes long) go out as
    // they are done, in order. Here: once all are done.
    virtual void sendStreamed(IpcMessage message, std::unique_ptr<PiecePipeline> pieces, qint64 pieceBytes)
    {
        Q_UNUSED(pieceBytes)
        pieces->finish();
        sendMessage(message);
    }
    // While set, the payloads of frames other than handshakes are decrypted as they arrive and
    // handed on marked decrypted.
    virtual void setPayloadDecryption(std::shared_ptr<const PieceDecryption> decryption) { Q_UNUSED(decryption) }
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
