#pragma once

// Shared by the support ticket tests on a scripted service end: its requests, answered one by
// one per type.

#include <QList>
#include <QMap>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "scriptedipcservice.h"

namespace support_test {

// A scripted service end under this socket name (also the client's, through ORV_IPC_NAME) and
// a client connected to it; false when either did not come up.
inline bool startScripted(const QString& ipcName, std::unique_ptr<ScriptedIpcService>& service,
                          std::unique_ptr<IpcCommunicator>& ipc)
{
    qputenv("ORV_IPC_NAME", ipcName.toUtf8());
    service = std::make_unique<ScriptedIpcService>(ipcName);
    if (!service->start())
        return false;
    ipc = std::make_unique<IpcCommunicator>(nullptr, 100);
    QSignalSpy connected(ipc.get(), &IpcCommunicator::connected);
    ipc->connect();
    return connected.wait(20000);
}

// The requests a scripted service end received, answered one by one per type, oldest first.
class ScriptedAnswers
{
public:
    // The service may be made after this object.
    explicit ScriptedAnswers(const std::unique_ptr<ScriptedIpcService>& service) : m_service(service) {}

    QList<IpcMessage> requestsOf(IpcMessageType type) const
    {
        QList<IpcMessage> found;
        for (const IpcMessage& m : m_service->received())
            if (m.getType() == toCode(type))
                found << m;
        return found;
    }
    int requests(IpcMessageType type) const { return requestsOf(type).size(); }
    bool waitRequests(IpcMessageType type, int count) const
    {
        return QTest::qWaitFor([&] { return requests(type) >= count; }, 20000);
    }
    // Answers the oldest request of this type that has no answer yet.
    bool answer(IpcMessageType type, const QByteArray& body, uint status = 0)
    {
        const int n = m_answered.value(toCode(type)) + 1;
        if (!waitRequests(type, n))
            return false;
        m_answered[toCode(type)] = n;
        m_service->send(IpcMessage(toCode(type), body, status));
        return true;
    }
    void clear()
    {
        m_service->clearReceived();
        m_answered.clear();
    }

private:
    const std::unique_ptr<ScriptedIpcService>& m_service;
    QMap<quint16, int> m_answered;
};

} // namespace support_test
