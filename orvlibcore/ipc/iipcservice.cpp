#include "ipc/iipcservice.h"

#include "coresettings.h"
#include "crypto/cryptohandler.h"
#include "ipc/iipcserver.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"

namespace {
constexpr quint8 PROTOCOL_ERROR = 1;
}

IIpcService::IIpcService(IIpcServer* server, QObject* parent) : QObject(parent), m_server(server)
{
    m_maintenanceTimer.setInterval(MAINTENANCE_INTERVAL_MS);
    m_maintenanceTimer.start();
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
    for (int i = m_clients.size() - 1; i >= 0; --i) {
        IIpcClient* client = m_clients.at(i);
        if (client->getState() == 0) {
            m_clients.removeAt(i);
            delete client;
        }
    }
}
