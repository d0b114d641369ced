/*
 * Runs a real IpcServiceQt listener inside the test process and records what reaches it. start()
 * makes a new listener whose signals fill m_clientId and m_received; the sending and waiting
 * methods work from these two. stop() deletes the listener and resets the client id but leaves the
 * recorded messages, so they carry over a restart until clearReceived().
 */
#include "scriptedipcservice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "ipc/ipcserverqt.h"
#include "ipc/ipcserviceqt.h"

ScriptedIpcService::ScriptedIpcService(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

ScriptedIpcService::~ScriptedIpcService()
{
    stop();
}

bool ScriptedIpcService::start()
{
    stop();
    m_service = new IpcServiceQt;
    QObject::connect(m_service, &IIpcService::clientConnected, this, [this](uint id) {
        m_clientId = id;
        emit clientConnected();
    });
    QObject::connect(m_service, &IIpcService::messageReceived, this, [this](uint, IpcMessage message) {
        m_received.append(message);
        emit messageArrived(message);
    });
    m_service->listen(m_name);
    return isListening();
}

void ScriptedIpcService::stop()
{
    delete m_service;
    m_service = nullptr;
    m_clientId = 0;
}

bool ScriptedIpcService::isListening() const
{
    return m_service && m_service->qtServer()->isListening();
}

// The count is the total since the last clearReceived(), not the number of new messages: with two
// already recorded, waiting for two returns true at once.
bool ScriptedIpcService::waitForMessages(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_received.size() < count && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_received.size() >= count;
}

bool ScriptedIpcService::waitForClient(int timeoutMs)
{
    // A client that connected earlier will not emit again, so a spy alone would time out here.
    if (m_clientId != 0)
        return true;
    QSignalSpy spy(this, &ScriptedIpcService::clientConnected);
    return spy.wait(timeoutMs);
}

QList<quint16> ScriptedIpcService::receivedTypes() const
{
    QList<quint16> types;
    for (const IpcMessage& m : m_received)
        types.append(m.getType());
    return types;
}

void ScriptedIpcService::send(const IpcMessage& message)
{
    if (m_service)
        m_service->sendMessage(m_clientId, message);
}

void ScriptedIpcService::dropClient()
{
    if (m_service)
        m_service->closeClient(m_clientId);
}
