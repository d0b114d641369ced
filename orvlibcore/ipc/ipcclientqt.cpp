#include "ipc/ipcclientqt.h"

#include "ipc/ipcsocketqt.h"

IpcClientQt::IpcClientQt(QObject* parent) : IIpcClient(new IpcSocketQt, false, parent) {}

IpcClientQt::IpcClientQt(IIpcSocket* acceptedSocket, QObject* parent) : IIpcClient(acceptedSocket, true, parent) {}
