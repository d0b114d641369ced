#pragma once

#include <QObject>

#include "crypto/cryptohandler.h"
#include "ipc/ipcmessage.h"

class IIpcSocket;

// One connection seen from either side. The desktop side runs the client half of the handshake
// and hands on decrypted messages; the service side hands messages on unchanged and leaves the
// handshake and decryption to IIpcService. After the handshake both ends hold one session key.
class IIpcClient : public QObject
{
    Q_OBJECT
public:
    enum State : quint8 { NotConnected = 0, Connected = 1 };

    ~IIpcClient() override;

    quint32 getId() const;
    bool isServiceSide() const { return m_serviceSide; }
    const QString& getAddress() const { return m_address; }

    // Setter, then reset() of the cipher.
    void setEncryptionKey(const QByteArray& key);
    void setDecryptionKey(const QByteArray& key);
    // Both return qChecksum of the plain bytes; ok is false when there is no key schedule.
    quint16 encrypt(const QByteArray& in, QByteArray& out, bool* ok = nullptr);
    quint16 decrypt(const QByteArray& in, QByteArray& out, bool* ok = nullptr);
    bool verifyChecksum(quint16 a, quint16 b);
    // False (error(1) emitted) when the message cannot be encrypted or fails its checksum.
    bool encryptMessage(IpcMessage& message);
    bool decryptMessage(IpcMessage& message);
    // Set once a session key is in place; no message but a handshake is accepted before.
    bool hasSession() const { return m_sessionReady; }
    void setSessionReady(bool ready);

    IIpcSocket* socket() const { return m_socket; }
    const CryptoHandler& cryptoHandler() const { return m_crypto; }

public slots:
    virtual void close();
    virtual void connect();
    virtual void connect(const QString& address);
    quint8 getState() const;
    void sendMessage(IpcMessage message);

signals:
    void connected();
    void disconnected();
    void error(quint8 errorCode);
    void messageReceived(IpcMessage message);

protected:
    IIpcClient(IIpcSocket* socket, bool serviceSide, QObject* parent = nullptr);

    void prepareAndSendHandshake();
    void processHandshake(const IpcMessage& message);

private slots:
    void onConnected();
    void onDisconnected();
    void onError(quint8 error);
    void onMessageReceived(IpcMessage message);

private:
    void processMessage(IpcMessage message);
    void updateSocketDecryption();

    IIpcSocket* m_socket;
    quint8 m_state = NotConnected;
    bool m_serviceSide = false;
    bool m_sessionReady = false;
    bool m_handshakePending = false;
    QString m_address;
    CryptoHandler m_crypto;
    QByteArray m_handshakeKey;
};
