#pragma once

#include "ipc/iipcclient.h"

class IpcSocketQt;

// IIpcClient over an IpcSocketQt.
class IpcClientQt : public IIpcClient
{
    Q_OBJECT
public:
    // Desktop side: a socket of its own, not connected.
    explicit IpcClientQt(QObject* parent = nullptr);
    // Service side: an accepted socket, connected from the start; takes ownership.
    explicit IpcClientQt(IIpcSocket* acceptedSocket, QObject* parent = nullptr);
};
