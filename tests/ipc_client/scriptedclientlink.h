#pragma once

// The desktop's IPC client installed in the core and connected to a scripted service end, for
// page tests that check what a page sends.

#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "scriptedipcservice.h"

class ScriptedClientLink
{
public:
    // The service end listens on the name, the client (installed in the look) is connected.
    bool start(gui_test::GuiTestLook& look, const QString& name, int timeoutMs = 20000)
    {
        qputenv("ORV_IPC_NAME", name.toUtf8());
        service = std::make_unique<ScriptedIpcService>(name);
        if (!service->start())
            return false;
        ipc = look.install(new IpcCommunicator(nullptr, 250));
        QSignalSpy connected(ipc, &IpcCommunicator::connected);
        ipc->connect();
        return connected.wait(timeoutMs);
    }

    // Every request of the type sent so far: a marker request sent after them has arrived, and
    // the client's queue keeps the order. Three empty messages when the marker did not come.
    QList<IpcMessage> requestsSoFar(IpcMessageType type, int timeoutMs = 20000)
    {
        const int before = service->received().size();
        ipc->getUserSpace();
        const auto markerIn = [&] {
            for (int i = before; i < service->received().size(); ++i)
                if (service->received().at(i).getType() == toCode(IpcMessageType::UserSpace))
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(markerIn, timeoutMs))
            return {IpcMessage(), IpcMessage(), IpcMessage()};
        QList<IpcMessage> out;
        for (const IpcMessage& m : service->received())
            if (m.getType() == toCode(type))
                out << m;
        return out;
    }

    void stop()
    {
        service.reset();
        ipc = nullptr;
    }

    std::unique_ptr<ScriptedIpcService> service;
    IpcCommunicator* ipc = nullptr;
};
