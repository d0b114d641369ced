#include "ipc/iipcclient.h"

#include "coresettings.h"
#include "ipc/iipcsocket.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"

namespace {
constexpr quint8 PROTOCOL_ERROR = 1;
}

IIpcClient::IIpcClient(IIpcSocket* socket, bool serviceSide, QObject* parent)
    : QObject(parent), m_socket(socket), m_state(serviceSide ? Connected : NotConnected), m_serviceSide(serviceSide)
{
    m_crypto.setCipher(CryptoHandler::Blowfish);
    QObject::connect(m_socket, &IIpcSocket::connected, this, &IIpcClient::onConnected);
    QObject::connect(m_socket, &IIpcSocket::disconnected, this, &IIpcClient::onDisconnected);
    QObject::connect(m_socket, &IIpcSocket::error, this, &IIpcClient::onError);
    QObject::connect(m_socket, &IIpcSocket::messageReceived, this, &IIpcClient::onMessageReceived);
}

IIpcClient::~IIpcClient()
{
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    delete m_socket;
}

void IIpcClient::setSessionReady(bool ready)
{
    m_sessionReady = ready;
    m_socket->setSessionOpen(ready);
    updateSocketDecryption();
}

void IIpcClient::updateSocketDecryption()
{
    // Frames are decrypted as they arrive only with the session's key schedule.
    m_socket->setPayloadDecryption(m_sessionReady ? m_crypto.pieceDecryption() : nullptr);
}

quint32 IIpcClient::getId() const
{
    return m_socket->getId();
}

void IIpcClient::close()
{
    m_state = NotConnected;
    setSessionReady(false);
    m_handshakePending = false;
    m_socket->close();
}

void IIpcClient::connect()
{
    connect(CoreSettings::ipcServerPath());
}

void IIpcClient::connect(const QString& address)
{
    m_address = address;
    setSessionReady(false);
    m_handshakePending = false;
    m_socket->connectToServer(address);
}

quint8 IIpcClient::getState() const
{
    return m_state;
}

void IIpcClient::sendMessage(IpcMessage message)
{
    if (m_state != Connected)
        return;
    if (message.getType() == toCode(IpcMessageType::Handshake)) {
        m_socket->sendMessage(message);
        return;
    }
    if (m_sessionReady) {
        // A large payload goes out piece by piece while the rest of it is being encrypted.
        QByteArray cipherText;
        qint64 pieceBytes = 0;
        std::unique_ptr<PiecePipeline> pieces = m_crypto.encryptInPieces(message.getPayload(), cipherText, pieceBytes);
        if (pieces) {
            message.setChecksum(IpcHandshake::checksum(message.getPayload()));
            message.setPayload(cipherText);
            m_socket->sendStreamed(message, std::move(pieces), pieceBytes);
            return;
        }
    }
    if (!encryptMessage(message))
        return;
    m_socket->sendMessage(message);
}

void IIpcClient::setEncryptionKey(const QByteArray& key)
{
    m_crypto.setEncryptionKey(key);
    m_crypto.reset();
    updateSocketDecryption();
}

void IIpcClient::setDecryptionKey(const QByteArray& key)
{
    m_crypto.setDecryptionKey(key);
    m_crypto.reset();
    updateSocketDecryption();
}

quint16 IIpcClient::encrypt(const QByteArray& in, QByteArray& out, bool* ok)
{
    const bool done = m_crypto.encrypt(in, out);
    if (ok)
        *ok = done;
    return IpcHandshake::checksum(in);
}

quint16 IIpcClient::decrypt(const QByteArray& in, QByteArray& out, bool* ok)
{
    const bool done = m_crypto.decrypt(in, out);
    if (ok)
        *ok = done;
    return IpcHandshake::checksum(out);
}

bool IIpcClient::verifyChecksum(quint16 a, quint16 b)
{
    if (a == b)
        return true;
    emit error(PROTOCOL_ERROR);
    return false;
}

bool IIpcClient::encryptMessage(IpcMessage& message)
{
    if (!m_sessionReady) {
        emit error(PROTOCOL_ERROR);
        return false;
    }
    QByteArray cipherText;
    bool ok = false;
    const quint16 sum = encrypt(message.getPayload(), cipherText, &ok);
    if (!ok) {
        emit error(PROTOCOL_ERROR);
        return false;
    }
    message.setChecksum(sum);
    message.setPayload(cipherText);
    return true;
}

bool IIpcClient::decryptMessage(IpcMessage& message)
{
    // Without a session key nothing but a handshake may come in, and a cipher with no key
    // schedule cannot be asked to decrypt.
    if (!m_sessionReady) {
        emit error(PROTOCOL_ERROR);
        return false;
    }
    if (message.isDecrypted()) {
        message.setDecrypted(false);
        return verifyChecksum(IpcHandshake::checksum(message.getPayload()), message.getChecksum());
    }
    QByteArray plain;
    bool ok = false;
    const quint16 sum = decrypt(message.getPayload(), plain, &ok);
    if (!ok) {
        emit error(PROTOCOL_ERROR);
        return false;
    }
    if (!verifyChecksum(sum, message.getChecksum()))
        return false;
    message.setPayload(plain);
    return true;
}

void IIpcClient::prepareAndSendHandshake()
{
    setSessionReady(false);
    m_handshakeKey = CryptoHandler::generateEncryptionKey();
    const QByteArray payload = IpcDataSerializator::makeHandshake(m_handshakeKey);
    m_handshakePending = true;
    // Straight to the socket: the client does not count as connected until the reply is checked.
    m_socket->sendMessage(
        IpcMessage(toCode(IpcMessageType::Handshake), IpcHandshake::checksum(payload), payload, 0));
}

void IIpcClient::processHandshake(const IpcMessage& message)
{
    // A reply nobody asked for must not replace the keys of a working session.
    if (!m_handshakePending) {
        emit error(PROTOCOL_ERROR);
        return;
    }
    m_handshakePending = false;
    m_handshakeKey = IpcHandshake::wrapKey(m_handshakeKey);
    setEncryptionKey(m_handshakeKey);
    bool parsed = false;
    const QByteArray wrapped = IpcDataSerializator::parseHandshake(message.getPayload(), &parsed);
    if (!parsed || wrapped.isEmpty()) {
        emit error(PROTOCOL_ERROR);
        return;
    }
    m_crypto.decrypt(wrapped, m_handshakeKey);
    if (m_handshakeKey.isEmpty()) {
        emit error(PROTOCOL_ERROR);
        return;
    }
    if (!verifyChecksum(IpcHandshake::checksum(m_handshakeKey), message.getChecksum()))
        return;
    setEncryptionKey(m_handshakeKey);
    setSessionReady(true);
    m_state = Connected;
    emit connected();
}

void IIpcClient::onConnected()
{
    if (!m_serviceSide)
        prepareAndSendHandshake();
}

void IIpcClient::onDisconnected()
{
    m_handshakePending = false;
    setSessionReady(false);
    if (m_state == Connected) {
        m_state = NotConnected;
        emit disconnected();
    }
}

void IIpcClient::onError(quint8 code)
{
    if (m_state == NotConnected && !m_serviceSide)
        emit disconnected();
    emit error(code);
}

void IIpcClient::onMessageReceived(IpcMessage message)
{
    processMessage(message);
}

void IIpcClient::processMessage(IpcMessage message)
{
    if (m_serviceSide) {
        emit messageReceived(message);
        return;
    }
    if (message.getType() == toCode(IpcMessageType::Handshake)) {
        processHandshake(message);
        return;
    }
    if (decryptMessage(message))
        emit messageReceived(message);
}
