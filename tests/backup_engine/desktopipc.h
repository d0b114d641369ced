#pragma once

// The desktop's own IPC client in the place of a road's test client: the service serves one
// client at a time. For the tests that drive desktop code through the real service.

#include <QSignalSpy>

#include <memory>

#include "backuproad.h"
#include "ipc/ipccommunicator.h"

namespace backup_test {

// Connected and introduced as kDevice; null when the service did not take it within waitMs.
inline std::unique_ptr<IpcCommunicator> takeOverIpc(Road& road, int waitMs)
{
    road.m_client.reset();
    qputenv("ORV_IPC_NAME", road.m_ipcName.toUtf8());
    registerIpcMetaTypes();
    auto ipc = std::make_unique<IpcCommunicator>(nullptr, 250);
    QSignalSpy connected(ipc.get(), &IpcCommunicator::connected);
    ipc->connect();
    if (!connected.wait(waitMs))
        return nullptr;
    ipc->sendClientInfo(kDevice);
    return ipc;
}

} // namespace backup_test
