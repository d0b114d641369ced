#include "communication/ipcmanager.h"

#include "ipc/ipcserviceqt.h"

IpcManager::IpcManager(const QString& serverName)
    : QObject(nullptr)
    , m_service(new IpcServiceQt)
{
    connect(m_service, &IIpcService::messageReceived, this, &IpcManager::onMessageReceived, Qt::DirectConnection);
    connect(m_service, &IIpcService::clientConnected, this, &IpcManager::onClientConnected, Qt::DirectConnection);
    connect(m_service, &IIpcService::clientDisconnected, this, &IpcManager::onClientDisconnected,
            Qt::DirectConnection);
    connect(m_service, &IIpcService::clientError, this, &IpcManager::onClientError, Qt::DirectConnection);
    connect(m_service, &IIpcService::serverError, this, &IpcManager::onServerError, Qt::DirectConnection);
    if (serverName.isEmpty())
        m_service->listen();
    else
        m_service->listen(serverName);
}

IpcManager::~IpcManager()
{
    m_service->close();
    delete m_service;
}

void IpcManager::sendMessage(IpcMessage message)
{
    if (m_clientId != 0)
        m_service->sendMessage(m_clientId, message);
}

void IpcManager::onMessageReceived(uint clientId, IpcMessage message)
{
    if (clientId == m_clientId && m_clientId != 0)
        emit messageReceived(message);
}

void IpcManager::onClientConnected(uint clientId)
{
    // The replaced client stops counting before it is closed, so its disconnection is ignored.
    const quint32 previous = m_clientId;
    m_clientId = clientId;
    if (previous != 0 && previous != clientId)
        m_service->closeClient(previous);
    emit clientConnected();
}

void IpcManager::onClientDisconnected(uint clientId)
{
    if (clientId != m_clientId || m_clientId == 0)
        return;
    m_clientId = 0;
    emit clientDisconnected();
}

void IpcManager::onClientError(uint clientId, uchar error)
{
    if (clientId == m_clientId)
        m_clientId = 0;
    m_service->closeClient(clientId);
    emit clientError(error);
}

void IpcManager::onServerError(uchar error)
{
    emit serverError(error);
}
