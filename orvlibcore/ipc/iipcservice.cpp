#include "ipc/iipcservice.h"

#include <QtDebug>

#include "coresettings.h"
#include "crypto/cryptohandler.h"
#include "ipc/iipcserver.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"

namespace {
constexpr quint8 PROTOCOL_ERROR = 1;

int positiveSetting(const QString& key, int defaultValue)
{
    bool ok = false;
    const int value = CoreSettings::value(key, defaultValue).toInt(&ok);
    return ok && value > 0 ? value : defaultValue;
}
} // namespace

IIpcService::IIpcService(IIpcServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_handshakeTimeoutMs(positiveSetting(QStringLiteral("ipc/handshake_timeout_ms"), DEFAULT_HANDSHAKE_TIMEOUT_MS))
    , m_maxPending(positiveSetting(QStringLiteral("ipc/max_pending_handshakes"), DEFAULT_MAX_PENDING_HANDSHAKES))
{
    m_clock.start();
    m_maintenanceTimer.setInterval(MAINTENANCE_INTERVAL_MS);
    m_maintenanceTimer.start();
}

void IIpcService::setHandshakeLimits(int timeoutMs, int maxPending)
{
    if (timeoutMs > 0)
        m_handshakeTimeoutMs = timeoutMs;
    if (maxPending > 0)
        m_maxPending = maxPending;
}

IIpcService::~IIpcService()
{
    // Clients first: no accepted socket may outlive the server that accepted it.
    const QList<IIpcClient*> clients = m_clients;
    m_clients.clear();
    qDeleteAll(clients);
    delete m_server;
}

void IIpcService::listen()
{
    listen(CoreSettings::ipcServerPath());
}

void IIpcService::listen(const QString& name)
{
    connectSignalSlots();
    m_server->listen(name);
}

void IIpcService::connectSignalSlots()
{
    if (m_signalsConnected)
        return;
    m_signalsConnected = true;
    QObject::connect(m_server, &IIpcServer::newConnection, this, &IIpcService::onNewConnection);
    QObject::connect(m_server, &IIpcServer::error, this, &IIpcService::onError);
    QObject::connect(&m_maintenanceTimer, &QTimer::timeout, this, &IIpcService::onMaintenanceTimeout);
}

void IIpcService::close()
{
    // Nobody hears from this object afterwards, whatever a client still sends.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    m_server->close();
}

void IIpcService::closeClient(uint clientId)
{
    if (IIpcClient* client = getClient(clientId))
        client->close();
}

void IIpcService::sendMessage(uint clientId, IpcMessage message)
{
    if (IIpcClient* client = getClient(clientId))
        client->sendMessage(message);
}

IIpcClient* IIpcService::getClient(uint clientId) const
{
    for (int i = m_clients.size() - 1; i >= 0; --i) {
        if (m_clients.at(i)->getId() == clientId)
            return m_clients.at(i);
    }
    return nullptr;
}

void IIpcService::onNewConnection(IIpcSocket* socket)
{
    auto* client = new IpcClientQt(socket);
    connectClientSignalSlots(client);
    m_clients.append(client);
    // Closed ones (a failed handshake, a peer gone) leave room first; then the oldest waiting
    // one does. A real client answers within milliseconds, so it is not the oldest.
    for (int i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending.at(i).client->getState() == IIpcClient::NotConnected)
            m_pending.removeAt(i);
    }
    while (m_pending.size() >= m_maxPending) {
        m_pending.takeFirst().client->close();
        ++m_closedUnfinished;
    }
    m_pending.append({client, m_clock.elapsed()});
}

void IIpcService::dropPending(IIpcClient* client)
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).client == client) {
            m_pending.removeAt(i);
            return;
        }
    }
}

void IIpcService::closePendingPastBound()
{
    const qint64 now = m_clock.elapsed();
    while (!m_pending.isEmpty() && now - m_pending.first().acceptedAtMs >= m_handshakeTimeoutMs) {
        IIpcClient* client = m_pending.takeFirst().client;
        if (client->getState() != IIpcClient::NotConnected) {
            client->close();
            ++m_closedUnfinished;
        }
    }
    // One line for a whole flood, not one per connection.
    if (m_closedUnfinished > 0) {
        qWarning("IPC: closed %d local connection(s) that did not complete the handshake", m_closedUnfinished);
        m_closedUnfinished = 0;
    }
}

void IIpcService::connectClientSignalSlots(IIpcClient* client)
{
    QObject::connect(client, &IIpcClient::messageReceived, this, &IIpcService::onClientMessageReceived);
    QObject::connect(client, &IIpcClient::disconnected, this, &IIpcService::onClientDisconnected);
    QObject::connect(client, &IIpcClient::error, this, &IIpcService::onClientError);
}

void IIpcService::onError(quint8 error)
{
    emit serverError(error);
}

void IIpcService::onClientError(quint8 error)
{
    if (auto* client = qobject_cast<IIpcClient*>(sender()))
        emit clientError(client->getId(), error);
}

void IIpcService::onClientDisconnected()
{
    if (auto* client = qobject_cast<IIpcClient*>(sender())) {
        emit clientDisconnected(client->getId());
        client->close();
    }
}

void IIpcService::onClientMessageReceived(IpcMessage message)
{
    auto* client = qobject_cast<IIpcClient*>(sender());
    if (!client)
        return;
    if (message.getType() == toCode(IpcMessageType::Handshake)) {
        processHandshake(client, message);
        return;
    }
    if (client->decryptMessage(message))
        emit messageReceived(client->getId(), message);
}

void IIpcService::processHandshake(IIpcClient* client, const IpcMessage& message)
{
    const uint id = client->getId();
    dropPending(client); // answered now, whichever way
    bool parsed = false;
    const QByteArray clientKey = IpcDataSerializator::parseHandshake(message.getPayload(), &parsed);
    if (IpcHandshake::checksum(message.getPayload()) != message.getChecksum() || !parsed || clientKey.isEmpty()) {
        emit clientError(id, PROTOCOL_ERROR);
        client->close();
        return;
    }
    const QByteArray sessionKey = CryptoHandler::generateEncryptionKey();
    client->setSessionReady(false);
    client->setEncryptionKey(IpcHandshake::wrapKey(clientKey));
    QByteArray wrapped;
    const quint16 sum = client->encrypt(sessionKey, wrapped);
    client->setEncryptionKey(sessionKey);
    client->setSessionReady(true);
    client->sendMessage(IpcMessage(toCode(IpcMessageType::Handshake), sum,
                                   IpcDataSerializator::makeHandshake(wrapped), 0));
    emit clientConnected(id);
}

void IIpcService::onMaintenanceTimeout()
{
    closePendingPastBound();
    for (int i = m_clients.size() - 1; i >= 0; --i) {
        IIpcClient* client = m_clients.at(i);
        if (client->getState() == 0) {
            m_clients.removeAt(i);
            dropPending(client);
            delete client;
        }
    }
}
